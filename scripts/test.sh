#!/usr/bin/env bash
# Sets everything up, builds every target and runs every test: the native tests (plain, under
# AddressSanitizer/UBSan, under ThreadSanitizer and built with clang), a bounded run of each fuzz
# target and the Windows test programs under Wine. Exits non-zero on any failure.
set -uo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="${QUORVITAN_BUILD:-$ROOT/build}"
JOBS="${QUORVITAN_JOBS:-$(nproc)}"

bash "$ROOT/scripts/setup.sh" || exit 1

# One code style: every C++ file of ours as clang-format leaves it.
echo "== format check"
list_sources() {
  if git -C "$ROOT" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    git -C "$ROOT" ls-files -z '*.cpp' '*.h'
  else
    find . -path ./build -prune -o \( -name '*.cpp' -o -name '*.h' \) -print0
  fi
}
if ! (cd "$ROOT" && list_sources | xargs -0 clang-format --dry-run --Werror); then
  echo "format check: run clang-format -i on the files above" >&2
  exit 1
fi
bash "$ROOT/scripts/build.sh" native asan tsan clang fuzz windows || exit 1

status=0
summary=()
run_ctest() {
  local name="$1" dir="$2" timeout="$3"
  local log="$BUILD/$name.ctest.log"
  echo "== $name tests"
  # The script runs without -e: a failing pipeline goes on, and ctest's own status is read from
  # PIPESTATUS at once (with pipefail, a "|| true" here would have replaced it).
  ctest --test-dir "$dir" -j "$JOBS" --timeout "$timeout" --output-on-failure 2>&1 | tee "$log" \
    | grep -v -E '^ *([0-9]+/[0-9]+ Test +#[0-9]+: .* Passed|Start +[0-9]+:)'
  local codes=("${PIPESTATUS[@]}")
  local result="${codes[0]}"
  local note=""
  # Under Wine on a loaded machine a test program now and then ends at once, before main prints
  # anything (seen: one of 550 programs, a different one each time, passing alone). The failed
  # tests run once more: one that fails again fails the run, and the summary counts those that
  # passed only the second time, so that a real flaky test still shows.
  if [ "$result" -ne 0 ] && [ "$name" = windows ] && grep -qE 'tests passed|tests failed' "$log"; then
    local rerun="$BUILD/$name.rerun.log"
    if ctest --test-dir "$dir" --rerun-failed --timeout "$timeout" --output-on-failure >"$rerun" 2>&1; then
      result=0
      note=" (failed at first and passed when run again: $(grep -cE 'Test +#[0-9]+: .*Passed' "$rerun"))"
    else
      cat "$rerun"
    fi
  fi
  [ "$result" -eq 0 ] || status=1
  summary+=("$name: $(grep -E 'tests passed|tests failed' "$log" | tail -n 1)$note")
}

run_ctest native "$BUILD/native" 120
run_ctest asan "$BUILD/asan" 300
run_ctest tsan "$BUILD/tsan" 300
run_ctest clang "$BUILD/clang" 120

# Every benchmark once, briefly, and every instruction program of scripts/bench.sh once (without
# callgrind), so that a benchmark that no longer runs shows here and not only when someone measures.
# The figures are not judged; a program that fails, or a benchmark that reports an error, fails the
# run.
run_benchmarks() {
  local tests="$BUILD/native/tests" log="$BUILD/benchmarks.log" failed=() ran=0
  echo "== benchmarks (each once)"
  : >"$log"
  local program
  for program in quorvitan_benchmarks quorvitan_module_benchmarks; do
    local out="$BUILD/$program.json"
    if ! "$tests/$program" --benchmark_min_time=0 --benchmark_out="$out" --benchmark_out_format=json \
         >>"$log" 2>&1; then
      failed+=("$program exited non-zero")
      continue
    fi
    while IFS= read -r line; do failed+=("$program $line"); done \
      < <(jq -r '.benchmarks[] | select(.error_occurred) | "\(.name): \(.error_message)"' "$out")
    ran=$((ran + $(jq '.benchmarks | length' "$out")))
  done
  local runs=("floor 512" "floor 32") scenario size frames
  for scenario in sustain cycle onoff bypassed idle; do
    for size in 32 64; do
      for frames in 512 32; do runs+=("$scenario $size $frames"); done
    done
  done
  local run
  for run in "${runs[@]}"; do
    # shellcheck disable=SC2086 # the words of a run are the program's arguments
    "$tests/quorvitan_process_instructions" $run >>"$log" 2>&1 || failed+=("quorvitan_process_instructions $run")
  done
  for program in quorvitan_editor_instructions quorvitan_product_editor_instructions; do
    "$tests/$program" >>"$log" 2>&1 || failed+=("$program")
  done
  if [ "${#failed[@]}" -eq 0 ]; then
    summary+=("benchmarks: $ran benchmarks and $((${#runs[@]} + 2)) instruction runs, each once, without error")
  else
    printf 'benchmark failed: %s\n' "${failed[@]}" | tee -a "$log"
    status=1
    summary+=("benchmarks: FAILED: ${#failed[@]} failures, the first: ${failed[0]} (all of them in $log)")
  fi
}
run_benchmarks

# Each fuzz target for a fixed number of inputs from its seed corpus, copied to a scratch folder so
# that nothing is written into the tree; a fixed seed makes a failure repeat with the same command.
run_fuzz() {
  local name="$1" runs="$2"
  local scratch="$BUILD/fuzz-check/$name"
  rm -rf "$scratch"
  mkdir -p "$scratch/corpus"
  cp "$ROOT/tests/fuzz/corpus/$name/"* "$scratch/corpus/"
  echo "== fuzz $name ($runs inputs)"
  if "$BUILD/fuzz/tests/fuzz/quorvitan_fuzz_$name" -runs="$runs" -seed=1 -artifact_prefix="$scratch/" \
       "$scratch/corpus" >"$scratch.log" 2>&1; then
    summary+=("fuzz $name: $runs inputs, no finding")
  else
    tail -n 40 "$scratch.log"
    status=1
    summary+=("fuzz $name: FAILED, reproducer in $scratch/ (log $scratch.log)")
  fi
}
run_fuzz state 6000
run_fuzz process 12000

# Wine: a persistent wineserver and one finished start-up before ctest, or ctest waits for Wine's
# background services that hold its output pipe.
# The editor's windows need an X server: one Xvfb for the whole Windows run, on the first free
# display from :90. Wine's server ends before it does.
export WINEPREFIX="$BUILD/wineprefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
display=90
while [ -e "/tmp/.X${display}-lock" ] || [ -e "/tmp/.X11-unix/X${display}" ]; do display=$((display + 1)); done
Xvfb ":$display" -screen 0 1024x768x24 -nolisten tcp >"$BUILD/xvfb.log" 2>&1 &
xvfb_pid=$!
for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X${display}" ] && break; sleep 0.1; done
export DISPLAY=":$display"
/usr/lib/wine/wineserver -p
/usr/lib/wine/wine64 cmd /c exit 0 </dev/null >/dev/null 2>&1
run_ctest windows "$BUILD/windows" 300
/usr/lib/wine/wineserver -k || true
kill "$xvfb_pid" 2>/dev/null || true
wait "$xvfb_pid" 2>/dev/null || true

echo
for line in "${summary[@]}"; do echo "$line"; done
exit "$status"
