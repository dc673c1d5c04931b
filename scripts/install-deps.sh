#!/usr/bin/env bash
# Installs the Debian packages Wildkeeper builds against (and the virtual X server xdotool and xkill its window
# test runs under, clang with libFuzzer for the fuzz targets, lld for quick links, matplotlib
# for scripts/balance-report), only those that are missing.
# Safe to run again: with everything present it installs nothing and says so.
# With --web it also installs what scripts/build-web and the browser tests need (emscripten,
# Debian's chromium, npm) and adds the deb-src entry for the library sources, in the same single
# apt-get update, so CI updates the package lists once.
set -euo pipefail
cd "$(dirname "$0")/.."
web=0
[ "${1:-}" = --web ] && web=1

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

if [ "$web" = 1 ]; then
  packages+=(emscripten nodejs node-acorn dpkg-dev tcl xz-utils python3 chromium)
  # npm may come with a node of its own outside Debian's packages; Debian's would clash with it.
  command -v npm > /dev/null || packages+=(npm)
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
  sudo_cmd=(sudo)
fi
sources_added=0
if [ "$web" = 1 ]; then
  . scripts/deb-src.sh
  if ! have_deb_src; then
    write_deb_src
    sources_added=1
  fi
fi

if [ ${#missing[@]} -eq 0 ] && [ "$sources_added" = 0 ]; then
  echo "install-deps: all packages present"
  exit 0
fi

echo "install-deps: installing ${missing[*]:-nothing (package lists only)}"
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -q
[ ${#missing[@]} -eq 0 ] || "${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
