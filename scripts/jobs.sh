# Sourced by the build commands: how many compile (and native test) jobs to start.
#   VM_JOBS=4 bash scripts/test-all.sh    (default: the number of cores)
vm_jobs() {
  local n="${VM_JOBS:-}"
  if [[ -z "$n" ]]; then
    n="$(nproc 2>/dev/null || echo 2)"
  elif ! [[ "$n" =~ ^[1-9][0-9]*$ ]]; then
    echo "VM_JOBS must be a positive whole number, not '$n'" >&2
    return 1
  fi
  echo "$n"
}
