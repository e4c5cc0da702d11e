#!/usr/bin/env bash
# Writes a picture of the product's editor as a PNG file: the Windows module's editor, opened by
# the test host under Wine on an X server of its own, with the demo's settings ("velocity" on,
# "release time x 10" on, attack model "[digital]") and its history showing the last 2 seconds of
# the demo's notes. Needs the Windows build (scripts/build.sh windows).
#   scripts/screenshot.sh OUT.png [NOTES.mid]     (default notes: the demo's, made afresh)
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="${QUORVITAN_BUILD:-$ROOT/build}"
[ $# -ge 1 ] && [ $# -le 2 ] || { echo "usage: scripts/screenshot.sh OUT.png [NOTES.mid]" >&2; exit 2; }
out="$1"
notes="${2:-}"

HOST="$BUILD/windows/quorvitan-host.exe"
MODULE="$BUILD/windows/Quorvitan.vst3"
[ -f "$HOST" ] || { echo "screenshot: no $HOST; run scripts/build.sh windows first" >&2; exit 1; }
export WINEPREFIX="${WINEPREFIX:-$BUILD/wineprefix}" WINEDEBUG="${WINEDEBUG:--all}"
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree,mshtml=}"
mkdir -p "$(dirname "$out")"
work="$(mktemp -d)"

# Wine's processes of a run without a display would serve this one: they go first. The X server
# is on the first free display from :95, and Wine's server ends before it does.
/usr/lib/wine/wineserver -k 2>/dev/null || true
display=95
while [ -e "/tmp/.X${display}-lock" ] || [ -e "/tmp/.X11-unix/X${display}" ]; do display=$((display + 1)); done
Xvfb ":$display" -screen 0 1024x768x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
finish() {
  /usr/lib/wine/wineserver -k 2>/dev/null || true
  kill "$xvfb_pid" 2>/dev/null || true
  wait "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap finish EXIT
for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X${display}" ] && break; sleep 0.1; done
export DISPLAY=":$display"

if [ -z "$notes" ]; then
  /usr/lib/wine/wine64 "$HOST" make-demo "$work" </dev/null >/dev/null
  notes="$work/demo-notes.mid"
fi
/usr/lib/wine/wine64 "$HOST" editor "$MODULE" --screenshot "$work/editor.png" \
  --set "velocity=1" --set "release time x 10=1" --set "attack shape=1" --midi "$notes" </dev/null
mv "$work/editor.png" "$out"
echo "screenshot: $out"
