#!/usr/bin/env bash
# The test command: installs what is missing, builds the native, win32 and win64 trees, runs every
# registered suite (natively against the offscreen desktop, under Wine 32- and 64-bit against the
# win32 backend, each Wine tree on its own Xvfb and prefix), and prints a summary per suite.
# Exit status 0 only when every tree built, every registered suite ran, and nothing failed.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
source scripts/xvfb.sh
source scripts/summary.sh
source scripts/jobs.sh

bash scripts/setup.sh

trees=(native win32 win64)
declare -A toolchain=([native]="" [win32]="$root/cmake/mingw-i686.cmake" [win64]="$root/cmake/mingw-x86_64.cmake")
declare -A place=([native]="native/offscreen" [win32]="wine32" [win64]="wine64")
declare -A prefix=([win32]="$root/.wine-prefix-32" [win64]="$root/.wine-prefix")

# VM_JOBS caps the jobs (default: the cores); the three trees build side by side and share them.
jobs="$(vm_jobs)"
per_tree=$(( jobs >= 3 ? jobs / 3 : jobs ))

mkdir -p build
for t in "${trees[@]}"; do rm -rf "build/$t/test-results" "build/$t/Testing/Temporary/LastTestsFailed"*.log; done

# ---- the Wine prefixes, made while the trees build ----
( WINEPREFIX="${prefix[win64]}" bash scripts/wine-prefix.sh
  if [[ ! -f "${prefix[win32]}/system.reg" ]]; then
    cp -a --reflink=auto "${prefix[win64]}" "${prefix[win32]}"
  fi
  WINEPREFIX="${prefix[win32]}" bash scripts/wine-prefix.sh ) > build/prefix.log 2>&1 &
prefix_job=$!

# ---- the sanitizer tree and the fuzz corpora (scripts/test-sanitize.sh), beside the others ----
bash scripts/test-sanitize.sh "$per_tree" > build/sanitize.test.log 2>&1 &
sanitize_job=$!

# ---- configure and build, the three trees side by side ----
declare -A build_job
for t in "${trees[@]}"; do
  (
    dir="build/$t"
    args=(-S "$root" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVM_BUILD_TESTS=ON)
    [[ -n "${toolchain[$t]}" ]] && args+=("-DCMAKE_TOOLCHAIN_FILE=${toolchain[$t]}")
    cmake "${args[@]}" && ninja -C "$dir" -k 0 -j "$per_tree"
  ) > "build/$t.log" 2>&1 &
  build_job[$t]=$!
  # Fewer jobs than trees: one tree after the other, each with all of them.
  if (( jobs < ${#trees[@]} )); then wait "${build_job[$t]}" && build_job[$t]=0 || build_job[$t]=-1; fi
done

declare -A built
build_failed=0
tree_built() {  # a finished sequential build left its status; a parallel one is waited for
  case "${build_job[$1]}" in
    0) return 0 ;;
    -1) return 1 ;;
    *) wait "${build_job[$1]}" ;;
  esac
}
for t in "${trees[@]}"; do
  if tree_built "$t"; then
    built[$t]=1
    echo "build $t: ok"
  else
    built[$t]=0
    build_failed=1
    echo "build $t: FAILED (build/$t.log):"
    grep -E "error|FAILED|Error" "build/$t.log" | head -20 | sed 's/^/    /'
  fi
done

# ---- the redistributable zip: Release servers for both bitnesses (their own trees, only the
# server), tested by the package suite of each Wine tree ----
if bash scripts/package.sh > build/package.log 2>&1; then
  echo "package: $(tail -n 1 build/package.log | sed 's/^package: //')"
else
  echo "package: FAILED (build/package.log):"
  tail -n 20 build/package.log | sed 's/^/    /'
fi

prefix_ok=1
wait "$prefix_job" || { prefix_ok=0; echo "wine prefix: FAILED (build/prefix.log)"; cat build/prefix.log; }

# ---- run: native in parallel, each Wine tree serially on its own display and prefix ----
run_tree() {
  local t="$1" dir="build/$1"
  [[ -f "$dir/CTestTestfile.cmake" ]] || return 0
  if [[ "$t" == native ]]; then
    (cd "$dir" && ctest -j "$jobs" --output-on-failure) > "build/$t.test.log" 2>&1 || true
  else
    (
      export WINEPREFIX="${prefix[$t]}" WINEDEBUG=-all
      # com_accessibility also runs the accessibility reader of the other bitness, built by the
      # other Wine tree (both are always built above).
      if [[ "$t" == win64 ]]; then other=win32; else other=win64; fi
      export VM_OTHER_READER="$root/build/$other/tests/com/accessibility_reader.exe"
      # A server left from an earlier run would still talk to that run's display.
      wineserver -k 2>/dev/null || true
      vm_xvfb_start 1024x768x24
      # GUI suites share activation, focus and the pointer of one desktop: one at a time.
      (cd "$dir" && ctest -j 1 --output-on-failure) || true
      wineserver -k 2>/dev/null || true
      vm_xvfb_stop
    ) > "build/$t.test.log" 2>&1
  fi
}

declare -A run_job
for t in "${trees[@]}"; do
  if [[ "$t" != native && "$prefix_ok" != 1 ]]; then continue; fi
  run_tree "$t" &
  run_job[$t]=$!
done
for t in "${!run_job[@]}"; do wait "${run_job[$t]}" || true; done

wait "$sanitize_job" || true
trees+=(sanitize) && place[sanitize]="native/sanitize"

# ---- summary ----
total_pass=0 total_fail=0 total_skip=0 problems=0
echo
echo "== test summary =="
for t in "${trees[@]}"; do
  dir="build/$t"
  if [[ ! -f "$dir/CTestTestfile.cmake" ]]; then
    echo "  (tree $t was not configured)"
    problems=1
    continue
  fi
  while IFS= read -r suite; do
    [[ -n "$suite" ]] || continue
    xml="$dir/test-results/$suite.xml"
    if [[ ! -f "$xml" ]]; then
      printf '  %-28s %-17s did not run (see build/%s.test.log)\n' "$suite" "${place[$t]}" "$t"
      problems=1
      continue
    fi
    read -r pass fail skip < <(vm_xml_counts "$xml")
    note=""
    # A skipped case says so: it is neither a pass nor a failure.
    [[ "$skip" -eq 0 ]] || note=", $skip skipped"
    if vm_ctest_failed "$dir" "$suite" && [[ "$fail" -eq 0 ]]; then
      note="$note  (exit status non-zero: see build/$t.test.log)"
      problems=1
    fi
    printf '  %-28s %-17s %d passed, %d failed%s\n' "$suite" "${place[$t]}" "$pass" "$fail" "$note"
    total_pass=$((total_pass + pass))
    total_fail=$((total_fail + fail))
    total_skip=$((total_skip + skip))
  done < <(vm_registered_suites "$dir")
done
[[ "$build_failed" -eq 0 ]] || echo "  a build failed: see build/<tree>.log"
echo "$total_pass passed, $total_fail failed"
[[ "$total_skip" -eq 0 ]] || echo "($total_skip skipped: see the suites above)"

if [[ "$total_fail" -ne 0 || "$problems" -ne 0 || "$build_failed" -ne 0 || "$prefix_ok" -ne 1 ]]; then
  exit 1
fi
