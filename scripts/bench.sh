#!/usr/bin/env bash
# Builds the native target and measures the audio path: the Google Benchmark programs (time per
# frame), then, under callgrind, the instructions per frame inside the real module's `process` for
# the scenarios of tests/module/ProcessScenarios.h, next to the floor (a plain stereo gain loop)
# and to the time per frame of the same scenarios; last the instructions and the time of one full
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

"$TESTS/quorvitan_benchmarks" --benchmark_out="$WORK/benchmarks.csv" --benchmark_out_format=csv "$@"
"$TESTS/quorvitan_module_benchmarks" --benchmark_out="$WORK/module.csv" --benchmark_out_format=csv "$@"

# Instructions of one run divided by the frames it rendered.
# instructions_per_frame FUNCTION-PATTERN PROGRAM-ARGUMENTS...
instructions_per_frame() {
  local pattern="$1"; shift
  local out="$WORK/callgrind.out" frames
  frames="$(valgrind --tool=callgrind --callgrind-out-file="$out" --toggle-collect="$pattern" \
    "$TESTS/quorvitan_process_instructions" "$@" 2>/dev/null | awk '$1 == "frames" { print $2 }')"
  awk -v frames="$frames" '$1 == "totals:" { printf "%.1f", $2 / frames }' "$out"
}

# Nanoseconds per frame of a module benchmark, from its CSV row ("-" when it did not run).
ns_per_frame() {
  awk -F, -v name="\"$1\"" '
    $1 == "name" { for (i = 1; i <= NF; ++i) if ($i == "\"per_frame\"") column = i }
    $1 == name && column { printf "%.2f", $column * 1e9; found = 1 }
    END { if (!found) printf "-" }' "$WORK/module.csv"
}

floor="$(instructions_per_frame 'GainLoopFloor*' floor)"
echo
echo "callgrind: instructions per frame inside IAudioProcessor::process, 512-frame stereo blocks at 48 kHz"
printf '%-10s %-16s %-16s %-12s %-12s\n' scenario "32-bit" "64-bit" "ns 32-bit" "ns 64-bit"
for scenario in sustain cycle onoff bypassed idle; do
  row=()
  for size in 32 64; do
    figure="$(instructions_per_frame 'IEffectVST3::process*' "$scenario" "$size")"
    row+=("$figure ($(awk -v f="$figure" -v floor="$floor" 'BEGIN { printf "%.2fx", f / floor }'))")
  done
  printf '%-10s %-16s %-16s %-12s %-12s\n' "$scenario" "${row[0]}" "${row[1]}" \
    "$(ns_per_frame "ModuleProcess/$scenario/32-bit")" "$(ns_per_frame "ModuleProcess/$scenario/64-bit")"
done
printf '%-10s %-16s %-16s %-12s\n' floor "$floor" "" "$(ns_per_frame ModuleProcess/floor)"

# The editor: instructions of one full RenderArea, and its time from the benchmark's CSV row.
out="$WORK/editor.callgrind.out"
renders="$(valgrind --tool=callgrind --callgrind-out-file="$out" --toggle-collect='ICanvas::RenderArea*' \
  "$TESTS/quorvitan_editor_instructions" 2>/dev/null | awk '$1 == "renders" { print $2 }')"
editor_ns="$(awk -F, '
  $1 == "name" { for (i = 1; i <= NF; ++i) if ($i == "real_time") column = i }
  $1 == "\"Editor/RenderArea/406x388/25controls\"" && column { printf "%.0f", $column; found = 1 }
  END { if (!found) printf "-" }' "$WORK/benchmarks.csv")"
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
