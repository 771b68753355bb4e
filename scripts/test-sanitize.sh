#!/usr/bin/env bash
# The sanitizer tree: a native clang build with AddressSanitizer, UndefinedBehaviorSanitizer
# (halting on the first report) and the leak checker, running every native suite; and the libFuzzer
# targets of fuzz/ in the same tree, each replaying its corpus and running briefly with a fixed
# seed. Any report fails its suite. Results go to build/sanitize/test-results like every tree's.
#   scripts/test-sanitize.sh [jobs]      (VM_FUZZ_SECONDS=n for a longer bounded run)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
jobs="${1:-$(( $(nproc 2>/dev/null || echo 2) / 3 > 0 ? $(nproc 2>/dev/null || echo 2) / 3 : 1 ))}"
dir=build/sanitize
flags="-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer -fsanitize=fuzzer-no-link"
rm -rf "$dir/test-results" "$dir/Testing/Temporary/LastTestsFailed"*.log

CC=clang CXX=clang++ cmake -S "$root" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DCMAKE_C_FLAGS_DEBUG="-O1 -gline-tables-only" -DCMAKE_CXX_FLAGS_DEBUG="-O1 -gline-tables-only" \
  -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" \
  -DVM_BUILD_TESTS=ON -DVM_BUILD_FUZZ=ON -DVM_FUZZ_SECONDS="${VM_FUZZ_SECONDS:-5}" > build/sanitize.log 2>&1
ninja -C "$dir" -j "$jobs" >> build/sanitize.log 2>&1

export ASAN_OPTIONS="halt_on_error=1:abort_on_error=0:detect_leaks=1:detect_stack_use_after_return=1:strict_string_checks=1"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
(cd "$dir" && ctest -j "$jobs" --output-on-failure) || true
