#!/usr/bin/env bash
# Creates the repo's Wine prefix once (64-bit prefix: runs both 32- and 64-bit programs) and keeps
# its settings current: the fonts-wine faces copied into C:\windows\Fonts (this Wine finds Tahoma
# and Marlett only there), "MS Sans Serif" substituted by Tahoma, and windows left unmanaged.
# A call on a prefix whose settings are current returns at once.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
export WINEPREFIX="${WINEPREFIX:-$(cd "$here/.." && pwd)/.wine-prefix}"
export WINEDEBUG="${WINEDEBUG:--all}"
export WINEARCH=win64
# Skip the Mono and Gecko installers and desktop integration: nothing here needs them.
export WINEDLLOVERRIDES="mscoree=d;mshtml=d;winemenubuilder.exe=d"
stamp="$WINEPREFIX/.velmora-ready"
version="settings 2"   # bump when the settings below change: existing prefixes get them once

current() { [[ -f "$stamp" && "$(cat "$stamp")" == "$version" ]]; }
current && exit 0

mkdir -p "$(dirname "$WINEPREFIX")"
exec 9>"/tmp/velmora-wine-prefix-$(printf %s "$WINEPREFIX" | md5sum | cut -c1-12).lock"
flock 9
current && exit 0   # another caller finished it while we waited

wine64=/usr/lib/wine/wine64
[[ -x "$wine64" ]] || wine64="$(command -v wine64 || command -v wine)"

if [[ ! -f "$WINEPREFIX/system.reg" ]]; then
  echo "wine-prefix: creating $WINEPREFIX" >&2
  rm -rf "$WINEPREFIX"
  # wineboot needs no display; hide it so no X connection is attempted against a stale DISPLAY.
  DISPLAY= "$wine64" wineboot -i >/dev/null 2>&1 || { echo "wine-prefix: wineboot failed" >&2; exit 1; }
  wineserver -w
fi

fonts="$WINEPREFIX/drive_c/windows/Fonts"
mkdir -p "$fonts"
if ! compgen -G "/usr/share/wine/fonts/*" >/dev/null; then
  echo "wine-prefix: /usr/share/wine/fonts is empty (package fonts-wine missing?)" >&2
  exit 1
fi
# Not the bitmap "MS Sans Serif" (sserif*.fon): with it present the substitute below is never
# consulted, and the control's default face must come out as Tahoma.
for f in /usr/share/wine/fonts/*; do
  case "$(basename "$f")" in sserif*) continue ;; esac
  cp -f "$f" "$fonts/"
done
rm -f "$fonts"/sserif*.fon

reg() { DISPLAY= "$wine64" reg add "$@" /f >/dev/null 2>&1; }
subst='HKLM\Software\Microsoft\Windows NT\CurrentVersion\FontSubstitutes'
reg "$subst" /v "MS Sans Serif" /t REG_SZ /d Tahoma /reg:64
reg "$subst" /v "MS Sans Serif" /t REG_SZ /d Tahoma /reg:32
# Xvfb has no window manager: a managed window's destruction would wait 2 s for one to withdraw
# it. Unmanaged, Wine draws the caption itself and destroys at once.
reg 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N
wineserver -w

printf '%s' "$version" > "$stamp"
echo "wine-prefix: ready" >&2
