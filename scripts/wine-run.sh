#!/usr/bin/env bash
# Runs a Windows program under Wine with the project's private prefix and quiet defaults.
# Used as the cross-compiling emulator of the Windows build (ctest, test discovery).
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
export WINEPREFIX="${WINEPREFIX:-${QUORVITAN_BUILD:-$ROOT/build}/wineprefix}"
export WINEDEBUG="${WINEDEBUG:--all}"
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree,mshtml=}"
exec /usr/lib/wine/wine64 "$@"
