#!/usr/bin/env bash
# Installs the Debian packages the build needs, if any are missing.
# As root it runs apt-get; otherwise it prints the command to run.
set -euo pipefail

PACKAGES=(
  build-essential cmake pkg-config ccache clang-format
  libbullet-dev libsdl2-dev libsdl2-mixer-dev libimgui-dev libstb-dev
  nlohmann-json3-dev libsqlite3-dev libcli11-dev libglm-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth xdotool sqlite3 desktop-file-utils
  clang libclang-rt-dev
)

# `setup.sh --browser` also installs Debian's headless Chromium, which only
# scripts/balance-shot.sh uses (a picture of a balance report).
if [ "${1:-}" = "--browser" ]; then
  PACKAGES+=(chromium-headless-shell)
fi

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "setup: missing packages: ${missing[*]}" >&2
if [ "$(id -u)" -eq 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq >&2
  apt-get install -y -qq --no-install-recommends "${missing[@]}" >&2
else
  echo "setup: run this as root, then try again:" >&2
  echo "  sudo apt-get install -y --no-install-recommends ${missing[*]}" >&2
  exit 1
fi
