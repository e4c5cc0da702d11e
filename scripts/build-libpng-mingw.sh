#!/usr/bin/env bash
# Builds a static libpng for MinGW-w64 from Debian's source package into $1/mingw-prefix.
# The source list is derived from this machine's own apt sources (deb turned into deb-src, the
# security suite left out), kept in a private folder: no system file is touched.
set -euo pipefail
DEPS="$1"
PREFIX="$DEPS/mingw-prefix"
if [ -f "$PREFIX/lib/libpng.a" ] || [ -f "$PREFIX/lib/libpng16.a" ]; then exit 0; fi

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
WORK="$DEPS/libpng-src"
rm -rf "$WORK"
mkdir -p "$WORK/sources" "$WORK/lists/partial" "$WORK/src"

# Keep every stanza that is not the security suite; make it a source stanza.
for f in /etc/apt/sources.list.d/*.sources; do
  [ -f "$f" ] || continue
  awk -v RS= -v ORS='\n\n' '!/Suites:[^\n]*-security/' "$f" | sed 's/^Types: deb$/Types: deb-src/' \
    >"$WORK/sources/$(basename "$f")"
done
if ! grep -qs 'deb-src' "$WORK"/sources/*.sources; then
  echo "setup: no apt source stanza to derive a source list from" >&2
  exit 1
fi

APT_OPTS=(-o Dir::Etc::sourcelist=/dev/null -o Dir::Etc::sourceparts="$WORK/sources"
          -o Dir::State::Lists="$WORK/lists" -o APT::Sandbox::User=root)
echo "setup: fetching libpng source"
apt-get "${APT_OPTS[@]}" update -q >/dev/null
(cd "$WORK/src" && apt-get "${APT_OPTS[@]}" source -q --download-only libpng1.6 >/dev/null)
dsc=$(ls "$WORK"/src/libpng1.6_*.dsc | head -n 1)
# apt-get checked the downloaded files against the signed source index; the maintainer key
# that would also verify the .dsc signature is not installed here, so dpkg-source only warns.
(cd "$WORK/src" && dpkg-source -x "$(basename "$dsc")" libpng >/dev/null 2>"$WORK/unpack.log")

echo "setup: building libpng for MinGW"
cmake -S "$WORK/src/libpng" -B "$WORK/build" -G Ninja \
  -DCMAKE_TOOLCHAIN_FILE="$ROOT/cmake/mingw-w64-x86_64.cmake" \
  -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$PREFIX" \
  -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF \
  -DZLIB_USE_STATIC_LIBS=ON >"$WORK/configure.log" 2>&1 || { cat "$WORK/configure.log"; exit 1; }
cmake --build "$WORK/build" >"$WORK/build.log" 2>&1 || { tail -n 40 "$WORK/build.log"; exit 1; }
cmake --install "$WORK/build" >/dev/null
rm -rf "$WORK"
