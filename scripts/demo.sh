#!/usr/bin/env bash
# The demo command: builds the win64 tree's demo host, runs it under Wine and writes the
# screenshot to out/demo.png. Without a DISPLAY it runs headless on an Xvfb of its own; with one
# it shows the window live and waits until the host window is closed. It also writes the nine
# looks as the real control draws them under Wine, with Wine's fonts, to out/gallery/*-wine.png
# or to the folder given (docs/images for the guide's pictures), and the offscreen nine, kept for
# tests, to out/gallery/*-offscreen.png.
#   demo.sh [gallery folder]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
source scripts/xvfb.sh
source scripts/jobs.sh

bash scripts/setup.sh

dir=build/win64
mkdir -p build out
if ! { cmake -S "$root" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVM_BUILD_TESTS=ON \
         -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-x86_64.cmake" && ninja -C "$dir" -j "$(vm_jobs)" velmora_demo; } \
       > build/demo-build.log 2>&1; then
  echo "demo: build failed (build/demo-build.log):" >&2
  grep -E "error|FAILED" build/demo-build.log | head -20 >&2
  exit 1
fi

export WINEPREFIX="$root/.wine-prefix" WINEDEBUG=-all
bash scripts/wine-prefix.sh
wineserver -k 2>/dev/null || true  # one left from an earlier run would use that run's display

live=0
if [[ -n "${DISPLAY:-}" ]]; then
  live=1
else
  vm_xvfb_start 1024x768x24
fi
# Stop this prefix's Wine processes before our X server goes, then the server (if ours).
cleanup() { wineserver -k 2>/dev/null || true; vm_xvfb_stop; }
trap cleanup EXIT

gallery="$(mkdir -p "${1:-$root/out/gallery}" && cd "${1:-$root/out/gallery}" && pwd)"
rm -f out/demo.bmp out/demo.png
status=0
(cd out && VM_DEMO_LIVE="$live" "$root/scripts/wine-run.sh" 64 "$root/$dir/examples/demo/velmora_demo.exe" demo.bmp "$gallery") \
  || status=$?
if [[ ! -s out/demo.bmp ]]; then
  echo "demo: no screenshot was written (exit status $status)" >&2
  exit 1
fi
convert out/demo.bmp out/demo.png
rm -f out/demo.bmp
echo "demo: out/demo.png"
bash "$root/examples/gallery/gallery.sh" || status=$?  # the offscreen nine; the demo wrote the Wine nine
exit "$status"
