#!/usr/bin/env bash
# Builds the libFuzzer targets (clang, preset "fuzz") and runs each one for a
# while, as many at a time as there are processors. Every input that once
# crashed a target (tests/fuzz/regressions/<target>/) is replayed first. The
# seed corpus in tests/fuzz/corpus/<target>/ is only read: what a run finds
# goes to a work corpus in the build folder. A crash, a leak, a hang of more
# than 10 s on one input or more memory than the limit fails the script; the
# input that did it is kept in build/fuzz/artifacts/ and its path printed.
#
# Usage: scripts/fuzz.sh [SECONDS-PER-TARGET [TARGET...]]   (default 60, all)
# FUZZ_BUILD_DIR overrides the build folder (default build/fuzz).
set -euo pipefail
cd "$(dirname "$0")/.."

seconds="${1:-60}"
shift || true
build="${FUZZ_BUILD_DIR:-build/fuzz}"

cmake --preset fuzz -B "$build" >/dev/null
cmake --build "$build" --target fuzz_targets -j "$(nproc)"

if [ $# -gt 0 ]; then
  targets=("$@")
else
  targets=()
  for source in tests/fuzz/*_fuzz.cpp; do targets+=("$(basename "$source" .cpp)"); done
fi

mkdir -p "$build/artifacts" "$build/logs"

replay_regressions() {
  local target=$1 dir="tests/fuzz/regressions/$1"
  [ -d "$dir" ] || return 0
  local inputs=("$dir"/*)
  [ -e "${inputs[0]}" ] || return 0
  "$build/$target" -runs=1 "${inputs[@]}" >"$build/logs/$target.regressions.log" 2>&1 || {
    echo "fuzz: $target fails on an input of $dir again; see $build/logs/$target.regressions.log" >&2
    return 1
  }
}

# One target for the given time: prints "<target>: <executions> runs in <s> s".
run_target() {
  local target=$1 work="$build/corpus/$1" log="$build/logs/$1.log"
  mkdir -p "$work"
  if ! "$build/$target" -max_total_time="$seconds" -rss_limit_mb=2048 -timeout=10 \
      -max_len=16384 -print_final_stats=1 -artifact_prefix="$build/artifacts/$target-" \
      "$work" "tests/fuzz/corpus/$target" >"$log" 2>&1; then
    echo "fuzz: $target found a fault; input and report:" >&2
    grep -E "artifact_prefix|Test unit written|SUMMARY|ERROR" "$log" >&2 || tail -20 "$log" >&2
    return 1
  fi
  local runs time
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
  time=$(sed -n 's/^Done [0-9]* runs in \([0-9]*\) second.*/\1/p' "$log")
  echo "fuzz: $target: ${runs:-?} runs in ${time:-?} s, no finding"
}
export -f run_target
export build seconds

status=0
for target in "${targets[@]}"; do replay_regressions "$target" || status=1; done
[ $status -eq 0 ] || exit 1
printf '%s\n' "${targets[@]}" | xargs -P "$(nproc)" -I{} bash -c 'run_target "$1"' _ {} || status=1
exit $status
