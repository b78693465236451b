#!/usr/bin/env bash
# Installs the Debian packages Quillfire builds and runs with, when any is missing.
# With --web also what the web build and its browser tests need (make web, make test-web).
# Runs apt-get directly as root, through sudo otherwise.
set -euo pipefail
packages=(
  cmake g++ make pkg-config clang-format
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev
  libbox2d-dev libsqlite3-dev libpugixml-dev libpng-dev zlib1g-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libegl-mesa0 libgl1-mesa-dri
  lame fonts-nanum fonts-dotgothic16 fonts-dejavu-core
  libharfbuzz-bin
)
if [ "${1:-}" = "--web" ]; then
  # The compiler, its JavaScript tools' parser, apt-get source's unpacker, tclsh for SQLite's
  # single-file source, and the browser the tests drive.
  packages+=(emscripten node-acorn dpkg-dev tcl chromium)
  # node and npm: Debian's, unless the machine already has a node of its own with npm.
  command -v node >/dev/null || packages+=(nodejs)
  command -v npm >/dev/null || packages+=(npm)
fi
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
echo "Installing missing packages: ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then sudo=""; else sudo="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq || true
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
