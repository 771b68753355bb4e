# Sourced helpers: start an Xvfb of our own on a free display and stop only that one.
#   source scripts/xvfb.sh; vm_xvfb_start; ...   (an EXIT trap stops it)
# Each caller gets its own display: search :90 upward for one with no lock file and no socket.

VM_XVFB_PID=""

vm_xvfb_stop() {
  if [[ -n "${VM_XVFB_PID:-}" ]]; then
    kill "$VM_XVFB_PID" 2>/dev/null || true
    wait "$VM_XVFB_PID" 2>/dev/null || true
    VM_XVFB_PID=""
  fi
}

# vm_xvfb_start [geometry]  -> exports DISPLAY
vm_xvfb_start() {
  local geometry="${1:-1024x768x24}" n log
  command -v Xvfb >/dev/null || { echo "xvfb: Xvfb is not installed" >&2; return 1; }
  for ((n = 90; n < 190; n++)); do
    [[ -e /tmp/.X$n-lock || -e /tmp/.X11-unix/X$n ]] && continue
    log="$(mktemp -t vm-xvfb.XXXXXX)"
    Xvfb ":$n" -screen 0 "$geometry" -nolisten tcp -noreset >"$log" 2>&1 &
    VM_XVFB_PID=$!
    # Ready when the socket appears and the display's lock names our server: two callers racing
    # for one number both see the socket, but only the winner's PID is in the lock file.
    local i
    for ((i = 0; i < 100; i++)); do
      if [[ -e /tmp/.X11-unix/X$n && "$(tr -d ' \n' < "/tmp/.X$n-lock" 2>/dev/null)" == "$VM_XVFB_PID" ]]; then
        export DISPLAY=":$n"
        trap vm_xvfb_stop EXIT
        rm -f "$log"
        return 0
      fi
      kill -0 "$VM_XVFB_PID" 2>/dev/null || break
      sleep 0.1
    done
    vm_xvfb_stop
    rm -f "$log"
  done
  echo "xvfb: no free display between :90 and :189" >&2
  return 1
}
