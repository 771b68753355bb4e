#!/usr/bin/env bash
# Runs a Windows test program under Wine on a desktop of two monitors side by side, each
# 1024 x 768: xvfb-dual.sh <32|64> program.exe [args...]
# One 2048 x 768 Xvfb screen (started with -noreset, else the monitors vanish when xrandr
# disconnects) is split into two RandR monitors, the left one on the output "screen", the right
# one on "none". Wine sees them as two monitors once its prefix has UseXRandR = N; that is set in a
# prefix of this script's own (a copy of WINEPREFIX beside it), before any of its processes start,
# so the other suites keep their prefix untouched.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
bits="${1:?usage: xvfb-dual.sh <32|64> program [args...]}"
shift
source "$here/xvfb.sh"

command -v xrandr >/dev/null || { echo "xvfb-dual: xrandr is not installed (x11-xserver-utils)" >&2; exit 1; }

base="${WINEPREFIX:-$(cd "$here/.." && pwd)/.wine-prefix}"
export WINEDEBUG="${WINEDEBUG:--all}"
WINEPREFIX="$base" bash "$here/wine-prefix.sh" >&2
export WINEPREFIX="$base-dual"
[[ -f "$WINEPREFIX/system.reg" ]] || cp -a --reflink=auto "$base" "$WINEPREFIX"
bash "$here/wine-prefix.sh" >&2

vm_xvfb_start 2048x768x24
wineserver -k 2>/dev/null || true
xrandr --setmonitor vm-left 1024/270x768/203+0+0 screen >/dev/null
xrandr --setmonitor vm-right 1024/270x768/203+1024+0 none >/dev/null
wine_loader=/usr/lib/wine/wine64
[[ "$bits" == 32 ]] && wine_loader=/usr/lib/wine/wine
"$wine_loader" reg add 'HKCU\Software\Wine\X11 Driver' /v UseXRandR /t REG_SZ /d N /f >/dev/null 2>&1
# The setting is read when the prefix's processes start: begin again from a stopped server.
wineserver -w 2>/dev/null || true

status=0
bash "$here/wine-run.sh" "$bits" "$@" || status=$?
wineserver -k 2>/dev/null || true
vm_xvfb_stop
exit "$status"
