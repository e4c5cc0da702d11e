#!/usr/bin/env bash
# Sets everything up, builds both targets and runs the main job: a demo rendered through the real
# Windows module under Wine. A short stereo test signal is shaped by a MIDI file of a few notes,
# with "velocity" on, the release time x 10 and one change of the attack model halfway through;
# then a picture of the editor with those settings and its history of the notes, editor.png.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="${QUORVITAN_BUILD:-$ROOT/build}"

bash "$ROOT/scripts/setup.sh"
bash "$ROOT/scripts/build.sh" native windows

HOST="$BUILD/windows/quorvitan-host.exe"
MODULE="$BUILD/windows/Quorvitan.vst3"
DEMO="$BUILD/demo"
mkdir -p "$DEMO"

wine_run() { bash "$ROOT/scripts/wine-run.sh" "$@" </dev/null; }

echo
echo "Rendering the demo through $MODULE under Wine"
wine_run "$HOST" make-demo "$DEMO"
wine_run "$HOST" render "$MODULE" \
  --in "$DEMO/demo-input.wav" --midi "$DEMO/demo-notes.mid" --out "$DEMO/demo-output.wav" \
  --format 24 \
  --set "velocity=1" \
  --set "release time x 10=1" \
  --set-at "3.0:attack shape=1"
WINEPREFIX="$BUILD/wineprefix" /usr/lib/wine/wineserver -k 2>/dev/null || true

echo
echo "Writing a picture of the editor with the demo's settings and notes"
bash "$ROOT/scripts/screenshot.sh" "$DEMO/editor.png" "$DEMO/demo-notes.mid"
