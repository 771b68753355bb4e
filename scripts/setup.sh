#!/usr/bin/env bash
# Installs the Debian packages the builds, tests and demo need; quick when they are all present.
set -euo pipefail

packages=(g++ clang libclang-rt-14-dev cmake ninja-build googletest libbenchmark-dev libpng-dev
          g++-mingw-w64-i686-posix g++-mingw-w64-x86-64-posix mingw-w64-tools libwine-dev
          wine wine64 wine32:i386 xvfb xauth x11-xserver-utils fonts-wine imagemagick python3
          python3-markdown)

missing=()
for p in "${packages[@]}"; do
  status="$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)"
  [[ "$status" == "install ok installed" ]] || missing+=("$p")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

echo "setup: installing ${missing[*]}" >&2
sudo=""
[[ "$(id -u)" -eq 0 ]] || sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
if ! dpkg --print-foreign-architectures | grep -qx i386; then
  $sudo dpkg --add-architecture i386
fi
$sudo apt-get update -q
$sudo apt-get install -y -q "${missing[@]}"
