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

if [[ ! -f "$WINEPREFIX/.velmora-ready" ]]; then
  bash "$here/wine-prefix.sh" >&2
fi

exec "$loader" "$@"
