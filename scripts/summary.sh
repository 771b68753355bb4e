# Sourced by test-all.sh: per-suite counts from the gtest XML files of a build tree.

# vm_xml_counts file.xml -> prints "passed failed skipped" (not-run cases count as skipped).
vm_xml_counts() {
  awk '
    /<testcase / {
      inCase = 1; failed = ($0 ~ /<failure/)
      skipped = ($0 ~ /status="notrun"/ || $0 ~ /result="skipped"/ || $0 ~ /result="suppressed"/)
      # A case closed on its own line: <testcase .../> or <testcase ...>...</testcase>.
      if ($0 ~ /\/>[[:space:]]*$/ || $0 ~ /<\/testcase>/) {
        inCase = 0
        if (failed) fail++; else if (skipped) skip++; else pass++
      }
      next
    }
    inCase && /<failure/ { failed = 1 }
    inCase && /<skipped/ { skipped = 1 }
    inCase && /<\/testcase>/ {
      inCase = 0
      if (failed) fail++; else if (skipped) skip++; else pass++
    }
    END { printf "%d %d %d\n", pass + 0, fail + 0, skip + 0 }
  ' "$1"
}

# vm_registered_suites build-dir -> the ctest names, one a line.
vm_registered_suites() {
  (cd "$1" && ctest -N 2>/dev/null | sed -n 's/^ *Test *#[0-9]*: *//p')
}

# vm_ctest_failed build-dir suite -> true when ctest reported the suite as failed.
vm_ctest_failed() {
  local log="$1/Testing/Temporary/LastTestsFailed.log"
  [[ -f "$log" ]] && grep -qx "[0-9]*:$2" "$log"
}
