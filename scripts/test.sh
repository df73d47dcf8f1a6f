#!/usr/bin/env bash
# Sets up what is missing, builds and runs the whole test suite, runs each fuzz
# target a short while on its seed corpus, then builds and runs the suite again
# under AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
jobs="$(nproc)"

# The optimised build is the one players and the benchmark figures get, so the
# suite runs there first; the sanitizer pass covers the unoptimised one.
echo "== build (Release: game, tests, benchmarks) and test"
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build -j"$jobs"
ctest --test-dir build --output-on-failure -j"$jobs"

# The outside inputs (save, settings, layouts, catalogue, remote config,
# scripts, command line, recordings) under libFuzzer with clang, ASan and UBSan;
# before the last pass, so the suite's summary stays the closing line.
echo "== fuzz targets, 15 s each"
bash scripts/fuzz.sh 15

echo "== build and test under the sanitizers"
cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DDW_SANITIZE=ON -DDW_BUILD_BENCH=OFF >/dev/null
cmake --build build-asan -j"$jobs"
# Leaks inside the system's libraries (D-Bus, X11, the GL driver) are theirs, not the game's.
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
  LSAN_OPTIONS="suppressions=$PWD/scripts/lsan-system.supp" \
  ctest --test-dir build-asan --output-on-failure -j"$jobs" -LE long
