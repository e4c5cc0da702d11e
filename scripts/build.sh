#!/usr/bin/env bash
# Configures and builds the native build, the sanitizer builds, the clang build, the fuzz targets
# (when asked) and the Windows build.
#   scripts/build.sh [native] [asan] [tsan] [clang] [fuzz] [windows]     (default: native windows)
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="${QUORVITAN_BUILD:-$ROOT/build}"
JOBS="${QUORVITAN_JOBS:-$(nproc)}"

# configure_and_build DIR TARGETS CMAKE-ARGUMENTS...: TARGETS empty builds everything.
configure_and_build() {
  local dir="$1" targets="$2"; shift 2
  if [ ! -f "$dir/build.ninja" ]; then
    cmake -S "$ROOT" -B "$dir" -G Ninja "$@" >"$dir.configure.log" 2>&1 \
      || { cat "$dir.configure.log"; return 1; }
  fi
  cmake --build "$dir" -j "$JOBS" ${targets:+--target $targets} >"$dir.build.log" 2>&1 \
    || { tail -n 60 "$dir.build.log"; return 1; }
  echo "build: $(basename "$dir") ready in $dir"
}

targets=("$@")
[ "${#targets[@]}" -gt 0 ] || targets=(native windows)
mkdir -p "$BUILD"
for t in "${targets[@]}"; do
  case "$t" in
    native)  configure_and_build "$BUILD/native" "" -DCMAKE_BUILD_TYPE=RelWithDebInfo ;;
    asan)    configure_and_build "$BUILD/asan" "" -DCMAKE_BUILD_TYPE=Debug \
               -DQUORVITAN_SANITIZE=address,undefined ;;
    tsan)    configure_and_build "$BUILD/tsan" "" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
               -DQUORVITAN_SANITIZE=thread ;;
    clang)   configure_and_build "$BUILD/clang" "" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
               -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ ;;
    fuzz)    configure_and_build "$BUILD/fuzz" "quorvitan_fuzz_state quorvitan_fuzz_process quorvitan_fuzz_seeds" \
               -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
               -DBUILD_TESTING=OFF -DQUORVITAN_SANITIZE=address,undefined -DQUORVITAN_FUZZ=ON ;;
    windows) configure_and_build "$BUILD/windows" "" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
               -DCMAKE_TOOLCHAIN_FILE="$ROOT/cmake/mingw-w64-x86_64.cmake" \
               -DCMAKE_PREFIX_PATH="$BUILD/deps/mingw-prefix" ;;
    *) echo "build: unknown target $t" >&2; exit 2 ;;
  esac
done
