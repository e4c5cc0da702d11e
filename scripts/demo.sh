#!/usr/bin/env bash
# Sets everything up, builds both targets and runs the main job.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="${QUORVITAN_BUILD:-$ROOT/build}"

bash "$ROOT/scripts/setup.sh"
bash "$ROOT/scripts/build.sh" native windows

echo
echo "Built:"
echo "  native (Linux) libraries and tests:   $BUILD/native"
echo "  Windows (MinGW-w64) libraries and tests: $BUILD/windows"
echo "The plug-in module and the demo render do not exist yet: the libraries hold the envelope"
echo "generator, the parameter records and the framework's containers, which the tests exercise."
