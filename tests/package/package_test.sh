#!/usr/bin/env bash
# The redistributable zip as a user gets it: unpacked into a scratch folder, registered with its
# own register.cmd, the control created by ProgID from this bitness's script host (the registry
# names the unpacked .ocx), unregistered with unregister.cmd, and then no longer creatable; the
# same scripts for the current user; what is shipped names no folder of the builder, and the
# guide and reference are there as HTML with their pictures.
#   package_test.sh <32|64> <zip> <junit.xml>     (run by ctest in the Wine trees)
# Needs WINEPREFIX and DISPLAY as the test command sets them.
set -uo pipefail
bits="$1" zip="$2" xml="$3"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(cd "$here/../.." && pwd)"
arch=x64; sysdir=system32
[[ "$bits" == 32 ]] && { arch=x86; sysdir=syswow64; }
wine=/usr/lib/wine/wine64
[[ -x "$wine" ]] || wine="$(command -v wine)"
export WINEDEBUG=-all WINEDLLOVERRIDES="winemenubuilder.exe=d;mscoree=d;mshtml=d"

cases="" failures=0
check() {  # check name command... : one JUnit case
  local name="$1" out rc
  shift
  out="$("$@" 2>&1)"; rc=$?
  printf '== %s: %s\n%s\n' "$name" "$rc" "$out"
  if [[ $rc -eq 0 ]]; then
    cases+="  <testcase classname=\"Package\" name=\"$name\"/>"$'\n'
  else
    failures=$((failures + 1))
    out="${out//[<>&\"]/_}"
    # The failure on a line of its own: the test summary reads the file line by line.
    cases+="  <testcase classname=\"Package\" name=\"$name\">"$'\n'"    <failure message=\"exit $rc\">$out</failure>"$'\n'"  </testcase>"$'\n'
  fi
}
winpath() { printf 'Z:%s' "${1//\//\\}"; }
cscript() { "$wine" "C:\\windows\\$sysdir\\cscript.exe" //nologo "$@"; }

work="$(mktemp -d "${TMPDIR:-/tmp}/vm-package.XXXXXX")"
trap 'rm -rf "$work"' EXIT
name="$(basename "$zip" .zip)"
dir="$work/$name"
vbs="$(winpath "$here/create_control.vbs")"

contents() {
  [[ -f "$zip" ]] || { echo "no $zip: the test command makes it (scripts/package.sh)"; return 1; }
  python3 -m zipfile -e "$zip" "$work" || return 1
  local f missing=0
  for f in x86/qorVelmora30.ocx x64/qorVelmora30.ocx x86/qorBrackenly30.tlb x64/qorBrackenly30.tlb \
           x86/qorVelmora30.manifest x64/qorVelmora30.manifest x86/application.manifest x64/application.manifest \
           include/qorBrackenly30.h include/qorBrackenly30_i.c include/qorBrackenly30.idl register.cmd \
           unregister.cmd README.txt LICENSE CHANGELOG.md docs/guide.md docs/reference.md docs/guide.html \
           docs/reference.html examples/vbscript/first_menu.vbs examples/vb6/FirstMenu.vbp \
           examples/vb6/frmFirstMenu.frm examples/vba/FirstMenuForm.vba examples/icons/new.bmp \
           examples/com_host/main.cpp examples/library/main.cpp examples/library/CMakeLists.txt; do
    [[ -s "$dir/$f" ]] || { echo "missing: $f"; missing=1; }
  done
  # Release and stripped: no debug sections left in either server.
  for f in x86 x64; do
    if objdump -h "$dir/$f/qorVelmora30.ocx" | grep -q '\.debug_'; then echo "$f server has debug sections"; missing=1; fi
  done
  return $missing
}
# Nothing in the shipped sources names a folder of the machine that built them.
clean() {
  local hits
  hits="$(grep -rlE "$root|/build/release-|/usr/include|Z:\\\\" "$dir/include" "$dir/docs" "$dir/examples" "$dir"/x86/*.manifest "$dir"/x64/*.manifest)"
  [[ -z "$hits" ]] || { echo "builder paths in: $hits"; return 1; }
  # Each manifest names the assembly of its own folder's bitness.
  grep -q 'processorArchitecture="x86"' "$dir/x86/qorVelmora30.manifest" &&
    grep -q 'processorArchitecture="amd64"' "$dir/x64/qorVelmora30.manifest" || { echo "manifest bitness"; return 1; }
}
# The HTML pages: both rendered, each picture they show present in the zip, no link left to a .md page.
html() {
  local page src missing=0
  for page in guide reference; do
    grep -q "<h1[^>]*>" "$dir/docs/$page.html" || { echo "$page.html has no heading"; missing=1; }
    if grep -qE 'href="(guide|reference)\.md' "$dir/docs/$page.html"; then echo "$page.html links a .md page"; missing=1; fi
  done
  local pictures=0
  while IFS= read -r src; do
    pictures=$((pictures + 1))
    [[ -s "$dir/docs/$src" ]] || { echo "guide.html shows $src, not in the zip"; missing=1; }
  done < <(grep -o '<img [^>]*src="[^"]*"' "$dir/docs/guide.html" | sed 's/.*src="//; s/"$//')
  [[ $pictures -ge 9 ]] || { echo "guide.html shows $pictures pictures, not the nine looks"; missing=1; }
  return $missing
}
registers() { "$wine" cmd /c "$(winpath "$dir")\\register.cmd" "$arch"; }
creates() {
  local out
  out="$(cscript "$vbs")" || { echo "$out"; return 1; }
  echo "$out"
  grep -q "created: menus 1, items 1, hWnd set True" <<<"$out" || return 1
  # The registry names the unpacked server, not a build tree's.
  grep -qiF "$(winpath "$dir/$arch/qorVelmora30.ocx")" <<<"$out"
}
unregisters() {
  local out
  out="$("$wine" cmd /c "$(winpath "$dir")\\unregister.cmd" "$arch")" || { echo "$out"; return 1; }
  echo "$out"
  # It says what it removed.
  grep -qiF "$arch\\qorVelmora30.ocx: unregistered for all users" <<<"$out"
}
clsidKey='HKCU\Software\Classes\CLSID\{FB77A827-B957-4003-AFB6-F55BCC8A121A}\InprocServer32'
userKey() { "$wine" reg query "$clsidKey" >/dev/null 2>&1; }
# For the current user: register.cmd ... user writes the user's classes, unregister.cmd ... user
# removes them, and each says so.
perUser() {
  local out
  out="$("$wine" cmd /c "$(winpath "$dir")\\register.cmd" "$arch" user)" || { echo "$out"; return 1; }
  echo "$out"
  grep -qiF "$arch\\qorVelmora30.ocx: registered for the current user" <<<"$out" || return 1
  userKey || { echo "no $clsidKey"; return 1; }
  out="$("$wine" cmd /c "$(winpath "$dir")\\unregister.cmd" "$arch" user)" || { echo "$out"; return 1; }
  echo "$out"
  grep -qiF "$arch\\qorVelmora30.ocx: unregistered for the current user" <<<"$out" || return 1
  if userKey; then echo "$clsidKey left behind"; return 1; fi
}
gone() {
  local out
  out="$(cscript "$vbs" 2>&1)"
  echo "$out"
  grep -q "^not creatable: 429" <<<"$out"
}

check TheZipHoldsBothStrippedServersTheHeaderTheScriptsTheDocsAndTheSamples contents
check TheShippedFilesNameNoFolderOfTheBuilder clean
check TheGuideAndReferenceAreHtmlWithTheirPictures html
check RegisterCmdRegistersTheUnpackedServer registers
check TheControlIsCreatedByProgIdFromTheUnpackedServer creates
check UnregisterCmdUnregistersIt unregisters
check ThenTheProgIdNoLongerCreatesTheControl gone
check RegisterCmdAndUnregisterCmdForTheCurrentUser perUser

mkdir -p "$(dirname "$xml")"
printf '<?xml version="1.0" encoding="UTF-8"?>\n<testsuites>\n<testsuite name="Package" failures="%d">\n%s</testsuite>\n</testsuites>\n' \
  "$failures" "$cases" > "$xml"
[[ $failures -eq 0 ]]
