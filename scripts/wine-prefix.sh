#!/usr/bin/env bash
# Prepares the private Wine prefix given as $1 (once; later runs only check it is there).
set -euo pipefail
mkdir -p "$1"
PREFIX="$(cd "$1" && pwd)"
if [ -f "$PREFIX/system.reg" ] && [ -f "$PREFIX/.quorvitan-ready" ]; then exit 0; fi

export WINEPREFIX="$PREFIX" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
echo "setup: preparing Wine prefix $PREFIX"
/usr/lib/wine/wine64 wineboot -i </dev/null >/dev/null 2>&1 || true
# Unmanaged windows: destroying a managed top-level window costs two seconds each.
/usr/lib/wine/wine64 reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f </dev/null >/dev/null 2>&1 || true
/usr/lib/wine/wineserver -w || true
touch "$PREFIX/.quorvitan-ready"
