#!/usr/bin/env bash
# One fuzz target in the test command: every corpus file replayed once, then a bounded run with a
# fixed seed (new inputs go to a scratch directory, never into the tree). Writes a gtest-style
# result file test-results/fuzz_<name>.xml for the summary; exit status non-zero on any finding.
#   run-target.sh <target> <corpus dir> <build dir> <seconds> <max runs>
set -uo pipefail
target="$1" corpus="$2" build="$3" seconds="$4" runs="$5"
name="fuzz_$(basename "$corpus")"
results="$build/test-results"
work="$build/fuzz-work/$name"
artifacts="$build/fuzz-artifacts"
mkdir -p "$results" "$artifacts"
rm -rf "$work" && mkdir -p "$work"

files=("$corpus"/*)
replay_status=0
"$target" -artifact_prefix="$artifacts/$name-" "${files[@]}" > "$work/replay.log" 2>&1 || replay_status=$?

run_status=0
"$target" -seed=1 -max_total_time="$seconds" -runs="$runs" -timeout=20 -rss_limit_mb=2048 -print_final_stats=1 \
  -artifact_prefix="$artifacts/$name-" "$work" "$corpus" > "$work/run.log" 2>&1 || run_status=$?
execs="$(sed -n 's/^stat::number_of_executed_units: *//p' "$work/run.log" | tail -1)"

case_xml() {  # name status log
  if [[ "$2" -eq 0 ]]; then
    printf '    <testcase name="%s" status="run" classname="%s" />\n' "$1" "$name"
  else
    printf '    <testcase name="%s" status="run" classname="%s">\n' "$1" "$name"
    printf '      <failure message="exit status %s: see %s" />\n' "$2" "$3"
    printf '    </testcase>\n'
  fi
}
{
  echo '<?xml version="1.0" encoding="UTF-8"?>'
  echo "<testsuites name=\"$name\">"
  echo "  <testsuite name=\"$name\">"
  case_xml "replay_${#files[@]}_corpus_files" "$replay_status" "$work/replay.log"
  case_xml "run_${seconds}s_seed1_${execs:-0}_inputs" "$run_status" "$work/run.log"
  echo "  </testsuite>"
  echo "</testsuites>"
} > "$results/$name.xml"

echo "$name: replayed ${#files[@]} files (status $replay_status); ran ${execs:-0} inputs (status $run_status)"
if [[ "$replay_status" -ne 0 || "$run_status" -ne 0 ]]; then
  tail -40 "$work/replay.log" "$work/run.log"
  exit 1
fi
