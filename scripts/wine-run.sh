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

if [[ -z "${VM_DPI:-}" || "${VM_DPI}" == 96 ]]; then
  exec "$loader" "${args[@]}"
fi
WINEPREFIX="$(bash "$here/wine-dpi-prefix.sh" "$WINEPREFIX" "$VM_DPI")"
export WINEPREFIX
rc=0
"$loader" "${args[@]}" || rc=$?
# The next program on this display runs on another prefix and server: none of this one's is left.
wineserver -k 2>/dev/null || true
exit "$rc"
