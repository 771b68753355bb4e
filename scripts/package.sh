#!/usr/bin/env bash
# The package command: builds qorVelmora30.ocx as Release for x86 and x64 (build/release-x86,
# build/release-x64: the server only, no tests), strips it, and writes
# dist/qorVelmora30-<version>.zip with both servers and their type libraries, the C/C++ header
# with the interfaces and GUIDs and the IDL they come from, the manifests for registration-free
# use, register and unregister scripts, the documentation, the samples,
# LICENSE and CHANGELOG.md; the guide and reference also as HTML. The version is the project's (CMakeLists.txt). VM_JOBS caps the jobs.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
source scripts/jobs.sh

bash scripts/setup.sh

jobs="$(vm_jobs)"
per_arch=$(( jobs / 2 > 0 ? jobs / 2 : 1 ))
declare -A toolchain=([x86]="$root/cmake/mingw-i686.cmake" [x64]="$root/cmake/mingw-x86_64.cmake")
declare -A strip=([x86]=i686-w64-mingw32-strip [x64]=x86_64-w64-mingw32-strip)

mkdir -p build dist
rm -f dist/qorVelmora30-*.zip  # a failed run leaves no zip of an earlier one behind
declare -A job
for arch in x86 x64; do
  (
    dir="build/release-$arch"
    cmake -S "$root" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_TOOLCHAIN_FILE="${toolchain[$arch]}" \
      -DVM_BUILD_TESTS=OFF -DVM_BUILD_EXAMPLES=OFF -DVM_INSTALL=OFF
    ninja -C "$dir" -j "$per_arch" qorVelmora30
  ) > "build/release-$arch.log" 2>&1 &
  job[$arch]=$!
  # With fewer than two jobs the two servers build one after the other.
  [[ "$jobs" -ge 2 ]] || wait "${job[$arch]}" || true
done
for arch in x86 x64; do
  if ! wait "${job[$arch]}"; then
    echo "package: the $arch build failed (build/release-$arch.log):" >&2
    grep -E "error|FAILED" "build/release-$arch.log" | head -20 >&2
    exit 1
  fi
done

version="$(cat build/release-x64/version.txt)"
name="qorVelmora30-$version"
stage="build/package/$name"
rm -rf "build/package"
mkdir -p "$stage"/{x86,x64,include,docs,examples}
for arch in x86 x64; do
  gen="build/release-$arch/com/generated"
  "${strip[$arch]}" --strip-unneeded -o "$stage/$arch/qorVelmora30.ocx" "build/release-$arch/bin/qorVelmora30.ocx"
  cp "$gen/qorBrackenly30.tlb" "$stage/$arch/"
  # Registration-free use: the control's assembly manifest beside it, and the manifest an
  # application of this bitness embeds (or ships as <app>.exe.manifest) to name it.
  cp "$gen/qorVelmora30.manifest" "$stage/$arch/"
  cp "$gen/application.manifest" "$stage/$arch/application.manifest"
done
gen=build/release-x64/com/generated
cp "$gen/com/qorBrackenly30.h" "$gen/qorBrackenly30_i.c" resources/qorBrackenly30.idl "$stage/include/"
cp packaging/register.cmd packaging/unregister.cmd packaging/README.txt "$stage/"
cp LICENSE CHANGELOG.md "$stage/"
cp -r docs/. "$stage/docs/"
# The guide and the reference also as HTML with their pictures, opened with a double click.
/usr/bin/python3 packaging/render_docs.py "$stage/docs"
cp -r examples/vbscript examples/com_host examples/library examples/vb6 examples/vba examples/icons "$stage/examples/"
rm -f "$stage/examples/com_host/CMakeLists.txt"  # the in-tree build file; README.txt says how to build
# Windows tools read the scripts and texts with CR LF line ends.
for f in "$stage"/*.cmd "$stage/README.txt" "$stage"/examples/vbscript/*.vbs "$stage"/examples/vb6/* "$stage"/examples/vba/*; do sed -i 's/\r\?$/\r/' "$f"; done

zip="dist/$name.zip"
rm -f "$zip"
(cd build/package && python3 -m zipfile -c "$root/$zip" "$name")
echo "package: $zip ($(du -k "$zip" | cut -f1) KB; x86 $(du -k "$stage/x86/qorVelmora30.ocx" | cut -f1) KB, x64 $(du -k "$stage/x64/qorVelmora30.ocx" | cut -f1) KB)"
