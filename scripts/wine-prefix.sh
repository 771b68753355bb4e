#!/usr/bin/env bash
# Creates the repo's Wine prefix once (64-bit prefix: runs both 32- and 64-bit programs):
# wineboot, the fonts-wine faces copied into C:\windows\Fonts (this Wine finds Tahoma and
# Marlett only there), and "MS Sans Serif" substituted by Tahoma. Later calls return at once.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
export WINEPREFIX="${WINEPREFIX:-$(cd "$here/.." && pwd)/.wine-prefix}"
export WINEDEBUG="${WINEDEBUG:--all}"
export WINEARCH=win64
# Skip the Mono and Gecko installers and desktop integration: nothing here needs them.
export WINEDLLOVERRIDES="mscoree=d;mshtml=d;winemenubuilder.exe=d"
stamp="$WINEPREFIX/.velmora-ready"

[[ -f "$stamp" ]] && exit 0

mkdir -p "$(dirname "$WINEPREFIX")"
exec 9>"/tmp/velmora-wine-prefix-$(printf %s "$WINEPREFIX" | md5sum | cut -c1-12).lock"
flock 9
[[ -f "$stamp" ]] && exit 0   # another caller finished it while we waited

echo "wine-prefix: creating $WINEPREFIX" >&2
rm -rf "$WINEPREFIX"
# wineboot needs no display; hide it so no X connection is attempted against a stale DISPLAY.
DISPLAY= /usr/lib/wine/wine64 wineboot -i >/dev/null 2>&1 || { echo "wine-prefix: wineboot failed" >&2; exit 1; }
wineserver -w

fonts="$WINEPREFIX/drive_c/windows/Fonts"
mkdir -p "$fonts"
if compgen -G "/usr/share/wine/fonts/*" >/dev/null; then
  # Not the bitmap "MS Sans Serif" (sserif*.fon): with it present the substitute below is never
  # consulted, and the control's default face must come out as Tahoma.
  for f in /usr/share/wine/fonts/*; do
    case "$(basename "$f")" in sserif*) continue ;; esac
    cp -f "$f" "$fonts/"
  done
else
  echo "wine-prefix: /usr/share/wine/fonts is empty (package fonts-wine missing?)" >&2
  exit 1
fi

key='HKLM\Software\Microsoft\Windows NT\CurrentVersion\FontSubstitutes'
for view in 64 32; do
  DISPLAY= /usr/lib/wine/wine64 reg add "$key" /v "MS Sans Serif" /t REG_SZ /d Tahoma /f /reg:$view >/dev/null 2>&1
done
wineserver -w

touch "$stamp"
echo "wine-prefix: ready" >&2
