#!/usr/bin/env bash
# Builds the native target and runs the benchmarks (figures are for reading, not judged by CI).
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="${QUORVITAN_BUILD:-$ROOT/build}"
bash "$ROOT/scripts/setup.sh"
bash "$ROOT/scripts/build.sh" native
"$BUILD/native/tests/quorvitan_benchmarks" "$@"
"$BUILD/native/tests/quorvitan_module_benchmarks" "$@"
