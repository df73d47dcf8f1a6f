#!/usr/bin/env bash
# A picture of a balance report: balance-shot.sh DIR [PNG] renders DIR/balance.html
# with Debian's headless Chromium (installed by `scripts/setup.sh --browser`)
# into PNG (default DIR/balance.png), 1280 pixels wide.
set -euo pipefail
dir=${1:?usage: balance-shot.sh DIR [PNG]}
png=${2:-$dir/balance.png}
bash "$(dirname "$0")/setup.sh" --browser
browser=$(command -v chromium-headless-shell || command -v chromium || true)
if [ -z "$browser" ]; then
  echo "balance-shot: no headless Chromium (scripts/setup.sh --browser installs it)" >&2
  exit 1
fi
page=$(realpath "$dir/balance.html")
# --no-sandbox: the sandbox cannot start as root, which is how CI runs.
"$browser" --headless --no-sandbox --disable-gpu --hide-scrollbars --window-size=1280,2000 \
  --screenshot="$(realpath -m "$png")" "file://$page" 2>/dev/null
echo "$png"
