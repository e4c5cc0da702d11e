#!/usr/bin/env bash
# The command-line host as a user runs it, where the process itself is what counts: a render that
# runs out of memory ends with a message and exit code 1, and the progress line shows on a
# terminal and nowhere else. Natively, without sanitizers (they need the address space that the
# memory limit takes away).
#   host-command-line-test.sh HOST MODULE WORK_FOLDER
set -uo pipefail
HOST="$1"
MODULE="$2"
WORK="$3"
rm -rf "$WORK"
mkdir -p "$WORK"
failures=0
fail() {
  echo "FAILED: $*"
  failures=$((failures + 1))
}

# Little-endian bytes of a number, as printf escapes.
le() {
  local value="$1" count="$2" i
  for ((i = 0; i < count; i++)); do
    printf '\\x%02x' $(((value >> (8 * i)) & 0xFF))
  done
}

# A mono 16-bit WAV file of 64 MiB of silence, whose samples take 256 MiB as doubles.
large="$WORK/large.wav"
size=$((64 << 20))
printf "RIFF$(le $((36 + size)) 4)WAVEfmt $(le 16 4)$(le 1 2)$(le 1 2)$(le 44100 4)$(le 88200 4)$(le 2 2)$(le 16 2)data$(le "$size" 4)" \
  >"$large"
truncate -s $((44 + size)) "$large"

(
  ulimit -v 300000
  "$HOST" render "$MODULE" --in "$large" --out "$WORK/large-out.wav" >"$WORK/memory.out" 2>"$WORK/memory.err"
)
status=$?
[ "$status" -eq 1 ] || fail "out of memory: exit $status, expected 1"
grep -qx "quorvitan-host: not enough memory to render $large" "$WORK/memory.err" \
  || fail "out of memory: message was '$(cat "$WORK/memory.err")'"
[ ! -e "$WORK/large-out.wav" ] || fail "out of memory: an output file was left behind"

"$HOST" make-demo "$WORK" >/dev/null || fail "make-demo failed"
render=("$HOST" render "$MODULE" --in "$WORK/demo-input.wav" --out "$WORK/out.wav")

# On a terminal: script gives the host one, and records what it shows.
script -qec "$(printf '%q ' "${render[@]}")" "$WORK/terminal.log" </dev/null >/dev/null
status=$?
[ "$status" -eq 0 ] || fail "render on a terminal: exit $status"
grep -q $'\rrendering 100%' "$WORK/terminal.log" || fail "render on a terminal showed no progress line"

# Standard error to a file: no progress line in it.
"${render[@]}" >"$WORK/plain.out" 2>"$WORK/plain.err"
status=$?
[ "$status" -eq 0 ] || fail "render to files: exit $status"
! grep -q "rendering" "$WORK/plain.err" "$WORK/plain.out" || fail "render to files showed the progress line"

if [ "$failures" -eq 0 ]; then
  rm -rf "$WORK"
  echo "host command line: all checks passed"
fi
exit "$failures"
