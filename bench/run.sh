#!/usr/bin/env bash
# The benchmark command: bench/run.sh [--rounds N] [--soak ROUNDS]
# Builds with -DVM_BUILD_BENCH=ON natively and with both MinGW toolchains (build/bench-native,
# build/bench-win32, build/bench-win64, Release), runs the native Google Benchmark programs, then
# bench_menu under Wine 32- and 64-bit on an Xvfb of its own and a Wine prefix of its own
# (.wine-prefix-bench), so a test run elsewhere shares neither display nor wineserver with it.
# The screen is 1280 x 2048: the 90-item level (1986 pixels tall) fits on it, as the system menu
# does. Everything printed also goes to build/bench-results/.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
source scripts/xvfb.sh
source scripts/jobs.sh

rounds=30
while [[ $# -gt 0 ]]; do
  case "$1" in
    --rounds) rounds="$2"; shift 2 ;;
    --soak) soak_rounds="$2"; shift 2 ;;
    *) echo "usage: bench/run.sh [--rounds N] [--soak ROUNDS]" >&2; exit 2 ;;
  esac
done

bash scripts/setup.sh
jobs="$(vm_jobs)"  # VM_JOBS caps the compile jobs, as for the test command
results=build/bench-results
mkdir -p "$results"

declare -A toolchain=([native]="" [win32]="$root/cmake/mingw-i686.cmake" [win64]="$root/cmake/mingw-x86_64.cmake")
declare -A targets=([native]="bench_hot_keys bench_paint bench_scroll" [win32]="bench_menu bench_soak bench_lookup" [win64]="bench_menu bench_soak bench_lookup")
for t in native win32 win64; do
  dir="build/bench-$t"
  args=(-S "$root" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVM_BUILD_TESTS=OFF -DVM_BUILD_BENCH=ON)
  [[ -n "${toolchain[$t]}" ]] && args+=("-DCMAKE_TOOLCHAIN_FILE=${toolchain[$t]}")
  if ! { cmake "${args[@]}" && ninja -j"$jobs" -C "$dir" ${targets[$t]}; } > "$results/build-$t.log" 2>&1; then
    echo "bench: build $t failed ($results/build-$t.log):" >&2
    grep -E "error|FAILED" "$results/build-$t.log" | head -20 >&2
    exit 1
  fi
  echo "bench: built $t"
done

status=0
gb=(--benchmark_repetitions=5 --benchmark_report_aggregates_only=true --benchmark_color=false)
for b in bench_hot_keys bench_paint bench_scroll; do
  echo "== native: $b"
  build/bench-native/bench/$b "${gb[@]}" 2>&1 | tee "$results/native-$b.txt" || status=1
done

export WINEPREFIX="$root/.wine-prefix-bench" WINEDEBUG=-all
bash scripts/wine-prefix.sh
wineserver -k 2>/dev/null || true  # this prefix's server only: a leftover would use an old display
vm_xvfb_start 1280x2048x24
cleanup() { wineserver -k 2>/dev/null || true; vm_xvfb_stop; }
trap cleanup EXIT
for bits in 32 64; do
  echo "== wine$bits: bench_menu"
  scripts/wine-run.sh "$bits" "build/bench-win$bits/bench/bench_menu.exe" --rounds "$rounds" 2>&1 \
    | tee "$results/wine$bits-bench_menu.txt" || status=1
done
for bits in 32 64; do
  echo "== wine$bits: bench_lookup"
  scripts/wine-run.sh "$bits" "build/bench-win$bits/bench/bench_lookup.exe" --rounds "$rounds" 2>&1 \
    | tee "$results/wine$bits-bench_lookup.txt" || status=1
done
# The soak takes long (about 0.07 s a popup: 12 minutes for 10,000): only with --soak ROUNDS.
# The two bitnesses soak side by side, each on an Xvfb and a prefix of its own (copies of the
# bench prefix), so neither waits for the other nor shares a wineserver with it.
if [[ -n "${soak_rounds:-}" ]]; then
  wineserver -k 2>/dev/null || true
  vm_xvfb_stop
  declare -A soak_job
  for bits in 32 64; do
    (
      export WINEPREFIX="$root/.wine-prefix-soak-$bits"
      [[ -f "$WINEPREFIX/system.reg" ]] || cp -a --reflink=auto "$root/.wine-prefix-bench" "$WINEPREFIX"
      bash scripts/wine-prefix.sh
      wineserver -k 2>/dev/null || true
      vm_xvfb_start 1280x2048x24
      trap 'wineserver -k 2>/dev/null || true; vm_xvfb_stop' EXIT
      scripts/wine-run.sh "$bits" "build/bench-win$bits/bench/bench_soak.exe" --rounds "$soak_rounds"
    ) > "$results/wine$bits-bench_soak.txt" 2>&1 &
    soak_job[$bits]=$!
  done
  for bits in 32 64; do
    wait "${soak_job[$bits]}" || status=1
    echo "== wine$bits: bench_soak"
    cat "$results/wine$bits-bench_soak.txt"
  done
fi
exit "$status"
