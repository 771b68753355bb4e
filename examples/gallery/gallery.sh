#!/usr/bin/env bash
# The offscreen half of the gallery: builds the native gallery program and writes its nine
# pictures, in the offscreen desktop's fixed font, to out/gallery/STYLE-THEME-offscreen.png or to
# the folder given. (The guide's pictures are the Wine nine: scripts/demo.sh docs/images.)
#   gallery.sh [folder]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
dir="$root/build/native"
source "$root/scripts/jobs.sh"
jobs="$(vm_jobs)"
out="$(mkdir -p "${1:-$root/out/gallery}" && cd "${1:-$root/out/gallery}" && pwd)"
mkdir -p "$root/build"
if ! { cmake -S "$root" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVM_BUILD_TESTS=ON \
         && ninja -C "$dir" -j "$jobs" velmora_gallery; } > "$root/build/gallery-build.log" 2>&1; then
  echo "gallery: build failed (build/gallery-build.log)" >&2
  exit 1
fi
"$dir/examples/gallery/velmora_gallery" "$out"
