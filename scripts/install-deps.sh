#!/usr/bin/env bash
# Installs the Debian packages Quillfire builds and runs with, when any is missing.
# With --web also what the web build and its browser tests need (make web, make test-web).
# Runs apt-get directly as root, through sudo otherwise.
set -euo pipefail
packages=(
  cmake g++ make pkg-config clang-format
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev
  libbox2d-dev libsqlite3-dev libpugixml-dev libpng-dev zlib1g-dev
  dpkg-dev clang libc++-dev libc++abi-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libegl-mesa0 libgl1-mesa-dri
  lame fonts-nanum fonts-dotgothic16 fonts-dejavu-core
  # The online boards' server (server/): HTTP, JSON, PostgreSQL's client and server (the tests make
  # their own cluster), SHA-256 and the HTTPS test's certificate.
  libcpp-httplib-dev nlohmann-json3-dev libpqxx-dev libssl-dev postgresql openssl
  # The online boards' client: brotli's headers (cpp-httplib's carries its inline code) and the
  # system's certificates the https client checks against.
  libbrotli-dev ca-certificates
  libharfbuzz-bin
)
# The package and its test: dpkg-shlibdeps for the .deb's dependencies, the desktop entry's and
# the metainfo's linters.
packages+=(dpkg-dev desktop-file-utils appstream)
if [ "${1:-}" = "--web" ]; then
  # The compiler, its JavaScript tools' parser, apt-get source's unpacker, tclsh for SQLite's
  # single-file source, and the browser the tests drive.
  packages+=(emscripten node-acorn dpkg-dev tcl chromium)
  # node and npm: Debian's, unless the machine already has a node of its own with npm.
  command -v node >/dev/null || packages+=(nodejs)
  command -v npm >/dev/null || packages+=(npm)
fi
# With --lint also Debian's clang-tidy, for make lint.
if [ "${1:-}" = "--lint" ]; then packages+=(clang-tidy); fi
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
echo "Installing missing packages: ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then sudo=""; else sudo="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq || true
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
# Box2D is compiled with the game from Debian's source package (cmake/Box2d.cmake), into the cache
# the web build's libraries use too.
bash "$(dirname "$0")/../engine/host/web/build/fetch-sources.sh" \
  "${WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/quillfire-web}" box2d
