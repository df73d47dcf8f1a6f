#!/usr/bin/env bash
# Sets up what is missing, builds the game and starts it (with no arguments: the
# headless demo, a career level driven by the autodriver, then its report).
# Extra arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build -j"$(nproc)" --target dentworks >&2
exec ./build/dentworks "$@"
