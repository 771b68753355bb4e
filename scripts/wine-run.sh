#!/usr/bin/env bash
# Runs a Windows program under Wine: wine-run.sh <32|64> program.exe [args...]
# ctest uses this as the cross-compiling emulator. WINEPREFIX defaults to the repo's prefix
# (created on first use); DISPLAY is taken from the environment as it is.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
bits="${1:?usage: wine-run.sh <32|64> program [args...]}"
shift

case "$bits" in
  32) loader=/usr/lib/wine/wine ;;
  64) loader=/usr/lib/wine/wine64 ;;
  *) echo "wine-run.sh: bitness must be 32 or 64, not '$bits'" >&2; exit 2 ;;
esac
[[ -x "$loader" ]] || loader="$(command -v wine)"

export WINEPREFIX="${WINEPREFIX:-$(cd "$here/.." && pwd)/.wine-prefix}"
export WINEDEBUG="${WINEDEBUG:--all}"
# No menu builder or desktop-file integration for programs run from tests.
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-winemenubuilder.exe=d;mscoree=d;mshtml=d}"

bash "$here/wine-prefix.sh" >&2  # returns at once when the prefix is current

# gtest takes "/abs/path" for a path relative to the current drive and would write the XML below
# the test's directory; name the Unix root by its drive (Z: in every prefix) instead.
args=()
for a in "$@"; do
  case "$a" in
    --gtest_output=xml:/*) args+=("--gtest_output=xml:Z:${a#--gtest_output=xml:}") ;;
    *) args+=("$a") ;;
  esac
done

# One prefix, one X display. A prefix's server keeps one desktop, and its process stays on the
# display of the program that started it; a program on another display then reaches X windows of
# that display by their ids: a window covering the screen, hidden, unmaps the desktop's cursor-clip
# window by an id that means nothing (or another window) on this display, and Xlib ends the
# program. A server left lingering by the last program is waited for; one that stays busy on
# another display is refused.
claim_display() {
  local display_record="$WINEPREFIX/.velmora-display"
  if [[ -f "$display_record" && "$(cat "$display_record")" != "${DISPLAY:-}" ]]; then
    if ! timeout 20 wineserver -w 2>/dev/null; then
      echo "wine-run.sh: $WINEPREFIX is in use on display $(cat "$display_record"), not ${DISPLAY:-(none)}:" \
        "give each display a prefix of its own (WINEPREFIX)" >&2
      exit 2
    fi
  fi
  printf '%s\n' "${DISPLAY:-}" > "$display_record"
}

if [[ -z "${VM_DPI:-}" || "${VM_DPI}" == 96 ]]; then
  claim_display
  exec "$loader" "${args[@]}"
fi
WINEPREFIX="$(bash "$here/wine-dpi-prefix.sh" "$WINEPREFIX" "$VM_DPI")"
export WINEPREFIX
claim_display
rc=0
"$loader" "${args[@]}" || rc=$?
# The next program on this display runs on another prefix and server: none of this one's is left.
wineserver -k 2>/dev/null || true
exit "$rc"
