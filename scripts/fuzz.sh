#!/usr/bin/env bash
# Builds the fuzz targets and runs one of them for as long as you like, from its committed seed
# corpus. What it learns stays in build/fuzz-corpus/TARGET for the next run; a finding is saved as
# build/fuzz-artifacts/TARGET-crash-... (run the target on that file to see it again).
#   scripts/fuzz.sh state|process [libFuzzer options...]
#   e.g. scripts/fuzz.sh process -max_total_time=600 -jobs=4 -workers=4
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="${QUORVITAN_BUILD:-$ROOT/build}"

target="${1:-}"
case "$target" in
  state|process) shift ;;
  *) echo "usage: scripts/fuzz.sh state|process [libFuzzer options...]" >&2; exit 2 ;;
esac

bash "$ROOT/scripts/setup.sh"
bash "$ROOT/scripts/build.sh" fuzz
corpus="$BUILD/fuzz-corpus/$target"
artifacts="$BUILD/fuzz-artifacts"
mkdir -p "$corpus" "$artifacts"
cp -n "$ROOT/tests/fuzz/corpus/$target/"* "$corpus/"
exec "$BUILD/fuzz/tests/fuzz/quorvitan_fuzz_$target" -artifact_prefix="$artifacts/$target-" "$@" "$corpus"
