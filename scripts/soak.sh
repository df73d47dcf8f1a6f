#!/usr/bin/env bash
# Plays every mode headless for a given game time, each in one process, with the
# autodriver at the wheel and the level-end buttons pressed so play goes on
# (career and demolition go level after level; a failed level is restarted). Prints
# progress while they run, then each mode's outcome, peak memory and any
# sanitizer finding.
#
#   scripts/soak.sh [GAME_SECONDS] [BUILD_DIR] [MODE...]
#       default: 600 s, build-asan (the sanitizer build of scripts/test.sh),
#       every mode: CareerMode DemolitionMode OpenWorldMode ArenaMode
#   SOAK_SERIAL=1 plays the modes one after another instead of side by side;
#   SOAK_OUT=DIR puts the logs and reports there.
#
# Exits 1 when a run fails or a sanitizer reports anything. Logs and reports
# stay in BUILD_DIR/soak/ (or SOAK_OUT).
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-600}"
build="${2:-build-asan}"
shift 2 || shift $# || true
modes=("$@")
[ ${#modes[@]} -gt 0 ] || modes=(CareerMode DemolitionMode OpenWorldMode ArenaMode)
game="$build/dentworks"
[ -x "$game" ] || { echo "soak: no $game (build it first, e.g. as scripts/test.sh does)" >&2; exit 1; }
out="${SOAK_OUT:-$build/soak}"
rm -rf "$out"
mkdir -p "$out"

# Every 3 s of play: the reward panel's Claim, then its Next, and Restart after a
# failure. A button that is not up is a warning line in the log and nothing else.
script="$out/buttons.jsonl"
awk -v s="$seconds" 'BEGIN { for (t = 3; t < s; t += 3) printf "{\"at\": %d, \"click\": \"Claim\"}\n{\"at\": %d.5, \"click\": \"Next\"}\n{\"at\": %d.8, \"click\": \"Restart\"}\n", t, t, t }' >"$script"

declare -A pid peak
start=$(date +%s)
launch() {
  local m="$1" data="$out/data-$1"
  mkdir -p "$data"
  # No advert fills: the soak is about play, and a full-screen advert would stop the clock.
  echo '{"ads": {"max": {"simulation": {"fillRate": 0}}, "admob": {"simulation": {"fillRate": 0}}}}' >"$data/settings.json"
  # GNU time gives the true peak (the progress lines only sample it); without it the samples are the figure.
  local timer=()
  [ -x /usr/bin/time ] && timer=(/usr/bin/time -f %M -o "$out/$m.maxrss")
  ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:log_path=$out/$m.asan" UBSAN_OPTIONS=print_stacktrace=1 \
    "${timer[@]}" "$game" --headless --mode "$m" --level 0 --autodrive --seconds "$seconds" --script "$script" \
    --data-dir "$data" --report "$out/$m.json" 2>"$out/$m.log" &
  pid[$m]=$!
  peak[$m]=0
}
watch() {
  # Progress every 30 s: wall time, resident memory and how far the log has got.
  local running=1
  while [ $running -eq 1 ]; do
    running=0
    local line="soak: $(( $(date +%s) - start )) s:"
    for m in "$@"; do
      local p=${pid[$m]}
      if kill -0 "$p" 2>/dev/null; then
        running=1
        # The game itself, under GNU time when that runs it.
        local child
        child=$(pgrep -P "$p" 2>/dev/null | head -1 || true)
        [ -n "$child" ] && p=$child
        local hwm rss
        hwm=$(awk '/VmHWM/ {print $2}' "/proc/$p/status" 2>/dev/null || echo 0)
        rss=$(awk '/VmRSS/ {print $2}' "/proc/$p/status" 2>/dev/null || echo 0)
        if [ "${hwm:-0}" -gt "${peak[$m]}" ]; then peak[$m]=$hwm; fi
        line+=" $m $(( ${rss:-0} / 1024 )) MB, $(grep -c 'script: click' "$out/$m.log" 2>/dev/null || true) clicks;"
      else
        line+=" $m done;"
      fi
    done
    if [ $running -eq 1 ]; then
      echo "$line"
      sleep 30
    fi
  done
  return 0
}

status=0
finish() {
  local m="$1" rc=0
  wait "${pid[$m]}" || rc=$?
  local finding=""
  if ls "$out/$m.asan".* >/dev/null 2>&1 || grep -qE "runtime error:|ERROR: (Address|Leak)Sanitizer" "$out/$m.log"; then
    finding="SANITIZER FINDING (see $out/$m.asan.* and $out/$m.log)"
    status=1
  fi
  [ $rc -eq 0 ] || { status=1; finding+=" exit $rc"; }
  local summary="no report"
  if [ -s "$out/$m.json" ]; then
    summary=$(python3 -c '
import json, sys
r = json.load(open(sys.argv[1]))
print("game %.0f s in %.0f s of wall time, %d frames, %d scene loads, outcome %s, gold %d, level %d" % (
    r["game_seconds"], r["wall_seconds"], r["frames"], len(r["scenes"]), r["outcome"], r["gold"], r["level"]))
' "$out/$m.json")
  fi
  local kb=${peak[$m]}
  if [ -s "$out/$m.maxrss" ]; then kb=$(tail -1 "$out/$m.maxrss"); fi
  echo "soak $m: $summary; peak memory $(( kb / 1024 )) MB; ${finding:-no sanitizer finding}"
}

if [ "${SOAK_SERIAL:-0}" = 1 ]; then
  for m in "${modes[@]}"; do launch "$m"; watch "$m"; finish "$m"; done
else
  for m in "${modes[@]}"; do launch "$m"; done
  watch "${modes[@]}"
  for m in "${modes[@]}"; do finish "$m"; done
fi
exit $status
