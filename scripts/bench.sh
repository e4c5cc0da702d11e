#!/usr/bin/env bash
# Builds the native target and measures the audio path: the Google Benchmark programs (time per
# frame), then, under callgrind, the instructions per frame inside the real module's `process` for
# the scenarios of tests/module/ProcessScenarios.h in blocks of 512 and of 32 frames, next to the
# floor (a plain stereo gain loop) and to the time per frame of the same scenarios, and the fixed
# instructions of one call that the two lengths give; last the instructions and the time of one full
# repaint of an editor of the product's size (tests/benchmarks/ProductSizedEditor.h), and the
# instructions of one of the product's own editor. Instruction counts are the figures to compare:
# these machines are shared and times move from run to run. Figures are for reading; CI judges
# none of them. Arguments go to the Google Benchmark programs (e.g. --benchmark_filter=...).
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="${QUORVITAN_BUILD:-$ROOT/build}"
bash "$ROOT/scripts/setup.sh"
bash "$ROOT/scripts/build.sh" native
TESTS="$BUILD/native/tests"
WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT

# JSON, not CSV: the programs' benchmarks have different counters, and the CSV writer refuses a
# counter that its first row did not have.
"$TESTS/quorvitan_benchmarks" --benchmark_out="$WORK/benchmarks.json" --benchmark_out_format=json "$@"
"$TESTS/quorvitan_module_benchmarks" --benchmark_out="$WORK/module.json" --benchmark_out_format=json "$@"

# A field of a benchmark's JSON record ("-" when the benchmark did not run or failed).
# benchmark_field FILE NAME FIELD
benchmark_field() {
  jq -r --arg name "$2" --arg field "$3" '
    [.benchmarks[] | select(.name == $name and (.error_occurred | not)) | .[$field]] | first // "-"' "$1"
}

# Nanoseconds per frame of a module benchmark ("-" when it did not run).
ns_per_frame() {
  local seconds
  seconds="$(benchmark_field "$WORK/module.json" "$1" per_frame)"
  if [ "$seconds" = - ]; then printf -; else awk -v s="$seconds" 'BEGIN { printf "%.2f", s * 1e9 }'; fi
}

# Instructions of one run of the instruction program, divided by the frames it rendered, and by
# the blocks (calls) it rendered: "PER-FRAME PER-CALL".
# instructions FUNCTION-PATTERN PROGRAM-ARGUMENTS...
instructions() {
  local pattern="$1"; shift
  local out="$WORK/callgrind.out" measured
  measured="$(valgrind --tool=callgrind --callgrind-out-file="$out" --toggle-collect="$pattern" \
    "$TESTS/quorvitan_process_instructions" "$@" 2>/dev/null)"
  awk -v frames="$(awk '$1 == "frames" { print $2 }' <<<"$measured")" \
      -v blocks="$(awk '$1 == "blocks" { print $2 }' <<<"$measured")" \
    '$1 == "totals:" { printf "%.1f %.0f", $2 / frames, $2 / blocks }' "$out"
}

# For each block length: instructions per frame inside `process` (and as a multiple of the floor,
# a plain stereo gain loop over the same blocks) and nanoseconds per frame. Last, for each
# scenario, the fixed cost of one call, the part of a call's instructions that does not grow with
# its frames: from the calls at the two lengths, cost(n) = fixed + n x per-frame.
declare -A per_call
for frames in 512 32; do
  read -r floor floor_call <<<"$(instructions 'GainLoopFloor*' floor "$frames")"
  per_call[floor,$frames]="$floor_call"
  echo
  echo "callgrind: instructions per frame inside IAudioProcessor::process, $frames-frame stereo blocks at 48 kHz"
  printf '%-10s %-16s %-16s %-12s %-12s\n' scenario "32-bit" "64-bit" "ns 32-bit" "ns 64-bit"
  for scenario in sustain cycle onoff bypassed idle; do
    row=()
    for size in 32 64; do
      read -r figure call <<<"$(instructions 'IEffectVST3::process*' "$scenario" "$size" "$frames")"
      per_call[$scenario,$size,$frames]="$call"
      row+=("$figure ($(awk -v f="$figure" -v floor="$floor" 'BEGIN { printf "%.2fx", f / floor }'))")
    done
    printf '%-10s %-16s %-16s %-12s %-12s\n' "$scenario" "${row[0]}" "${row[1]}" \
      "$(ns_per_frame "ModuleProcess/$scenario/32-bit/$frames")" "$(ns_per_frame "ModuleProcess/$scenario/64-bit/$frames")"
  done
  printf '%-10s %-16s %-16s %-12s\n' floor "$floor" "" "$(ns_per_frame "ModuleProcess/floor/$frames")"
done

fixed_cost() {
  awk -v long="$1" -v short="$2" 'BEGIN { per_frame = (long - short) / (512 - 32); printf "%.0f", short - 32 * per_frame }'
}
echo
echo "callgrind: fixed instructions of one process call (the share that does not grow with the frames)"
printf '%-10s %-10s %-10s\n' scenario "32-bit" "64-bit"
for scenario in sustain cycle onoff bypassed idle; do
  printf '%-10s %-10s %-10s\n' "$scenario" \
    "$(fixed_cost "${per_call[$scenario,32,512]}" "${per_call[$scenario,32,32]}")" \
    "$(fixed_cost "${per_call[$scenario,64,512]}" "${per_call[$scenario,64,32]}")"
done
printf '%-10s %-10s\n' floor "$(fixed_cost "${per_call[floor,512]}" "${per_call[floor,32]}")"

# The editor: instructions of one full RenderArea, and its time from the benchmark's record.
out="$WORK/editor.callgrind.out"
renders="$(valgrind --tool=callgrind --callgrind-out-file="$out" --toggle-collect='ICanvas::RenderArea*' \
  "$TESTS/quorvitan_editor_instructions" 2>/dev/null | awk '$1 == "renders" { print $2 }')"
editor_ns="$(benchmark_field "$WORK/benchmarks.json" Editor/RenderArea/406x388/25controls real_time)"
[ "$editor_ns" = - ] || editor_ns="$(awk -v ns="$editor_ns" 'BEGIN { printf "%.0f", ns }')"
echo
echo "editor: one full RenderArea of 406 x 388 pixels with 25 controls"
printf '%-24s %s\n' instructions "$(awk -v renders="$renders" '$1 == "totals:" { printf "%.0f", $2 / renders }' "$out")"
printf '%-24s %s\n' ns "$editor_ns"

# The product's own editor, with its images: instructions of one full RenderArea.
out="$WORK/product-editor.callgrind.out"
renders="$(valgrind --tool=callgrind --callgrind-out-file="$out" --toggle-collect='ICanvas::RenderArea*' \
  "$TESTS/quorvitan_product_editor_instructions" 2>/dev/null | awk '$1 == "renders" { print $2 }')"
echo
echo "product editor: one full RenderArea of its 406 x 388 pixels"
printf '%-24s %s\n' instructions "$(awk -v renders="$renders" '$1 == "totals:" { printf "%.0f", $2 / renders }' "$out")"
