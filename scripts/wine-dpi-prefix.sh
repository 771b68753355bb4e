#!/usr/bin/env bash
# wine-dpi-prefix.sh <base prefix> <dpi>: makes (once) and prints the prefix that runs programs at
# that DPI. Wine reads LogPixels when a process starts, so a DPI needs a registry of its own: the
# copy has the base's registry files with LogPixels set, and shares the base's drive_c through a
# symbolic link (1.3 GB that need no copy). It is remade when the base's settings change.
set -euo pipefail
base="${1:?usage: wine-dpi-prefix.sh <base prefix> <dpi>}"
dpi="${2:?usage: wine-dpi-prefix.sh <base prefix> <dpi>}"
[[ "$dpi" =~ ^[0-9]+$ && "$dpi" -gt 0 ]] || { echo "wine-dpi-prefix: bad DPI '$dpi'" >&2; exit 2; }
export WINEPREFIX="$base-dpi$dpi"
export WINEDEBUG="${WINEDEBUG:--all}"
export WINEDLLOVERRIDES="mscoree=d;mshtml=d;winemenubuilder.exe=d"
stamp="$WINEPREFIX/.velmora-dpi"
want="$dpi $(cat "$base/.velmora-ready")"

current() { [[ -f "$stamp" && "$(cat "$stamp")" == "$want" ]]; }
current && { echo "$WINEPREFIX"; exit 0; }

exec 9>"/tmp/velmora-wine-prefix-$(printf %s "$WINEPREFIX" | md5sum | cut -c1-12).lock"
flock 9
current && { echo "$WINEPREFIX"; exit 0; }

wine64=/usr/lib/wine/wine64
[[ -x "$wine64" ]] || wine64="$(command -v wine64 || command -v wine)"

# The base's server must have written its registry out before it is copied.
WINEPREFIX="$base" wineserver -w
rm -rf "$WINEPREFIX"
mkdir -p "$WINEPREFIX/dosdevices"
cp -p "$base"/*.reg "$base/.update-timestamp" "$WINEPREFIX/"
ln -s "$base/drive_c" "$WINEPREFIX/drive_c"
ln -s ../drive_c "$WINEPREFIX/dosdevices/c:"
ln -s / "$WINEPREFIX/dosdevices/z:"

reg() { DISPLAY= "$wine64" reg add "$@" /f >/dev/null 2>&1; }
reg 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$dpi"
reg 'HKLM\System\CurrentControlSet\Hardware Profiles\Current\Software\Fonts' /v LogPixels /t REG_DWORD /d "$dpi"
wineserver -w

printf '%s' "$want" > "$stamp"
echo "wine-dpi-prefix: $WINEPREFIX at $dpi DPI" >&2
echo "$WINEPREFIX"
