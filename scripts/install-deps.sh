#!/usr/bin/env bash
# Installs the Debian packages Wildkeeper builds against (and the virtual X server xdotool and xkill its window
# test runs under, clang with libFuzzer for the fuzz targets, lld for quick links, matplotlib
# for scripts/balance-report), only those that are missing.
# Safe to run again: with everything present it installs nothing and says so.
set -euo pipefail

packages=(
  build-essential cmake pkg-config ccache
  libsdl2-dev libsdl2-mixer-dev
  libepoxy-dev libgles-dev libegl-dev
  libglm-dev libbullet-dev librecast-dev
  libsqlite3-dev nlohmann-json3-dev
  libfreetype-dev fonts-dejavu-core fonts-noto-color-emoji
  libstb-dev libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth xdotool x11-utils
  clang libclang-rt-14-dev lld
  python3-matplotlib
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "install-deps: all packages present"
  exit 0
fi

echo "install-deps: installing ${missing[*]}"
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
  sudo_cmd=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -q
"${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
