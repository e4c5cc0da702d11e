#!/usr/bin/env bash
# Hosts the native Linux VST 3 bundle in a real DAW, Debian's Ardour, without a display or sound card:
#   1. Ardour's VST 3 scanner indexes the bundle; its class information is checked.
#   2. A scripted Ardour session (Dummy audio backend) puts a constant test signal and a MIDI note on an
#      audio track, inserts the plug-in, sets "attack time", automates "trigger", renders the session
#      and saves it; the render must show the envelope and the saved state the plug-in's values.
#   3. A new Ardour run reloads the session: the parameter and the automation must have come back, a
#      second render must equal the first, and a snapshot saved from the reloaded plug-in must hold
#      the same state.
# Usage: ardour-test.sh BUNDLE_DIR WORK_DIR
# Exits 0 when every check passes, 77 (skipped) when Ardour is not installed, 1 otherwise.
# Everything Ardour writes (configuration, plug-in cache, session, renders) stays under WORK_DIR.
set -uo pipefail

if [ $# -ne 2 ]; then
  echo "usage: $0 BUNDLE_DIR WORK_DIR" >&2
  exit 2
fi
BUNDLE_DIR="$(cd "$1" 2>/dev/null && pwd)" || { echo "FAIL: no bundle folder $1" >&2; exit 1; }
WORK_DIR="$2"
HERE="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
START=$SECONDS

skip() { echo "SKIP: $*"; exit 77; }
fail() { echo "FAIL: $*" >&2; exit 1; }

# Ardour: the newest installed version of its VST 3 scanner and its Lua session interpreter.
SCANNER="$(ls -d /usr/lib/ardour[0-9]*/ardour-vst3-scanner 2>/dev/null | sort -V | tail -n 1)"
[ -n "$SCANNER" ] && [ -x "$SCANNER" ] \
  || skip "Ardour is not installed (no /usr/lib/ardour*/ardour-vst3-scanner); install Debian's 'ardour' package"
ARDOUR_LIB="$(dirname "$SCANNER")"
ARDOUR_NAME="$(basename "$ARDOUR_LIB")"   # ardour7: also the name of its configuration and cache folders
ARDOUR_LUA="/usr/bin/$ARDOUR_NAME-lua"
[ -x "$ARDOUR_LUA" ] || skip "Ardour's Lua interpreter $ARDOUR_LUA is missing; install Debian's 'ardour' package"
command -v timeout >/dev/null || fail "'timeout' (coreutils) is missing"

MODULE="$BUNDLE_DIR/Contents/x86_64-linux/Quorvitan.so"
[ -f "$MODULE" ] || fail "$BUNDLE_DIR is no Linux VST 3 bundle: $MODULE is missing"

# A private home for Ardour, and the test's own folders, made anew.
mkdir -p "$WORK_DIR" || fail "cannot create $WORK_DIR"
WORK_DIR="$(cd "$WORK_DIR" && pwd)"
rm -rf "$WORK_DIR/home" "$WORK_DIR/session" "$WORK_DIR/renders" "$WORK_DIR/logs"
mkdir -p "$WORK_DIR/home" "$WORK_DIR/renders" "$WORK_DIR/logs"
export HOME="$WORK_DIR/home"
export XDG_CONFIG_HOME="$HOME/.config" XDG_CACHE_HOME="$HOME/.cache" XDG_DATA_HOME="$HOME/.local/share"
CONFIG="$XDG_CONFIG_HOME/$ARDOUR_NAME"
mkdir -p "$HOME/.vst3" "$CONFIG/scripts" "$CONFIG/export"
# A copy in Ardour's per-user VST 3 folder (~/.vst3), so that a rebuild during the run cannot
# change the module under test.
cp -a "$BUNDLE_DIR" "$HOME/.vst3/Quorvitan.vst3" || fail "cannot copy the bundle into $HOME/.vst3"
cp "$HERE/stimulus.lua" "$CONFIG/scripts/" || fail "cannot install the test stimulus"
cp "$HERE/float-wav.preset" "$CONFIG/export/" || fail "cannot install the export preset"
LOGS="$WORK_DIR/logs"

# run_ardour LOG SECONDS COMMAND...: runs one Ardour program with a time limit and shows its output
# (less Ardour's routine start-up notices); any failure ends the test.
run_ardour() {
  local log="$LOGS/$1" limit="$2" step="${1%.log}"
  shift 2
  timeout -k 5 "$limit" "$@" </dev/null >"$log" 2>&1
  local rc=$?
  if [ $rc -ne 0 ]; then
    cat "$log"
    case $rc in
      124|137) fail "$step: did not finish within $limit s (log: $log)" ;;
      1[3-9][0-9]) fail "$step: died of signal $((rc - 128)) (log: $log)" ;;
      *) fail "$step: failed with exit code $rc (log: $log)" ;;
    esac
  fi
  grep -v -E '^\[(WARNING|ERROR)\]: (Falling back to Reasonable Synth|Ignored format .*encoder is not available)|^lua/unknown direct dispatch|^Butler drops pool trash' "$log"
  return 0
}
lua_check() { run_ardour "$1" 30 "$ARDOUR_LUA" "${@:2}"; }

echo "== Ardour: $ARDOUR_LIB"

# 1. The scanner's view of the bundle.
echo "== scan"
run_ardour scan.log 30 env LD_LIBRARY_PATH="$ARDOUR_LIB" "$SCANNER" -v -f "$HOME/.vst3/Quorvitan.vst3" >/dev/null
SCAN="$LOGS/scan.log"
grep -F "[Info]: FactoryInfo: 'Dunmarrow'" "$SCAN" >/dev/null || fail "the scanner does not report the factory vendor Dunmarrow"
grep -F "[Info]: Class count: 1" "$SCAN" >/dev/null || fail "the scanner does not report exactly one class"
grep -F "[Info]: Class: 0 'Quorvitan' 'Audio Module Class'" "$SCAN" >/dev/null \
  || fail "the scanner does not report class 0 as 'Quorvitan' of category 'Audio Module Class'"
grep -F "[Info]: Found Plugin: Quorvitan" "$SCAN" >/dev/null || fail "the scanner did not index Quorvitan"
INFO="$(grep -m 1 -o '<VST3Info [^>]*[^/>]' "$SCAN")" || fail "the scanner wrote no VST3Info"
attribute() { sed -n "s/.* $1=\"\\([^\"]*\\)\".*/\\1/p" <<<"$INFO"; }
expect_attribute() {
  local value
  value="$(attribute "$1")"
  [ "$value" = "$2" ] || fail "the scanner reports $1=\"$value\", expected \"$2\""
}
expect_attribute name Quorvitan
expect_attribute vendor Dunmarrow
expect_attribute category 'Fx|Dynamics'   # an effect: Ardour files plug-ins whose category names "Instrument" as instruments
expect_attribute version 1.0.0
expect_attribute n_inputs 2
expect_attribute n_outputs 2
expect_attribute n_aux_inputs 0
expect_attribute n_aux_outputs 0
expect_attribute n_midi_inputs 1
expect_attribute n_midi_outputs 0
CLASS_ID="$(attribute uid)"
[[ "$CLASS_ID" =~ ^[0-9A-F]{32}$ ]] || fail "the scanner reports the class id \"$CLASS_ID\""
CACHE="$(ls "$XDG_CACHE_HOME/$ARDOUR_NAME/vst/"*.v3i 2>/dev/null | head -n 1)"
[ -n "$CACHE" ] && grep -F "$INFO" "$CACHE" >/dev/null || fail "the scanner left no plug-in cache for Ardour under $XDG_CACHE_HOME"
echo "scanned: $INFO"

# 2. Create, render and save the session.
echo "== session"
run_ardour create.log 60 "$ARDOUR_LUA" "$HERE/session-create.lua" "$HERE" "$WORK_DIR/session" quorvitan "$WORK_DIR/renders"
lua_check render-first.log "$HERE/render-check.lua" "$HERE" "$WORK_DIR/renders/first.wav"
lua_check state-saved.log "$HERE/saved-state-check.lua" "$HERE" "$WORK_DIR/session/quorvitan.ardour" "$CLASS_ID"

# 3. Reload it in a new Ardour run, render again and save a snapshot of the restored plug-in.
echo "== reload"
run_ardour reload.log 60 "$ARDOUR_LUA" "$HERE/session-reload.lua" "$HERE" "$WORK_DIR/session" quorvitan "$WORK_DIR/renders" reloaded
lua_check render-second.log "$HERE/render-check.lua" "$HERE" "$WORK_DIR/renders/second.wav" "$WORK_DIR/renders/first.wav"
lua_check state-reloaded.log "$HERE/saved-state-check.lua" "$HERE" "$WORK_DIR/session/reloaded.ardour" "$CLASS_ID"

echo "PASS: Ardour scanned, hosted, rendered, saved and restored Quorvitan ($((SECONDS - START)) s)"
