#!/usr/bin/env bash
# Installs everything the two builds and the tests need, builds libpng for MinGW into a cache
# under the build folder and prepares a private Wine prefix. Safe to run again: each step is
# skipped when its result is already there.
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="${QUORVITAN_BUILD:-$ROOT/build}"
mkdir -p "$BUILD"

PACKAGES=(
  g++ cmake ninja-build pkg-config googletest libbenchmark-dev libgtest-dev
  g++-mingw-w64-x86-64-posix wine wine64 xvfb libz-mingw-w64-dev
  juce-modules-source-data libpng-dev zlib1g-dev
  binutils-mingw-w64-x86-64 dpkg-dev ca-certificates git
  clang clang-format libclang-rt-14-dev valgrind jq
  fonts-dejavu-core
)

as_root() { if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi; }

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
updated=0
apt_update() { [ "$updated" -eq 1 ] || as_root apt-get update -q; updated=1; }
if [ "${#missing[@]}" -gt 0 ]; then
  echo "setup: installing ${missing[*]}"
  apt_update
  DEBIAN_FRONTEND=noninteractive as_root apt-get install -y -q --no-install-recommends "${PACKAGES[@]}"
fi

# Ardour hosts the Linux bundle in the DAW test; where it cannot be installed that test skips.
if ! dpkg-query -W -f='${Status}' ardour 2>/dev/null | grep -q "install ok installed"; then
  echo "setup: installing ardour"
  apt_update
  DEBIAN_FRONTEND=noninteractive as_root apt-get install -y -q --no-install-recommends ardour \
    || echo "setup: ardour could not be installed; the DAW test will be skipped"
fi

bash "$ROOT/scripts/build-libpng-mingw.sh" "$BUILD/deps"
bash "$ROOT/scripts/wine-prefix.sh" "$BUILD/wineprefix"
