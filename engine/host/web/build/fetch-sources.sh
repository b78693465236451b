#!/usr/bin/env bash
# Fetches the Debian source packages the web build compiles for WebAssembly into
# $1/src/<package>_<version>, using only our own source list (Debian's archive) and a private
# apt state, so the system's apt configuration is neither used nor changed.
set -euo pipefail
cache="$1"; shift
here="$(cd "$(dirname "$0")" && pwd)"
apt_dir="$cache/apt"
mkdir -p "$apt_dir/lists/partial" "$apt_dir/archives/partial" "$cache/src"
apt_opts=(
  -o Dir::Etc::SourceList="$here/debian-src.sources" -o Dir::Etc::SourceParts=/dev/null
  -o Dir::State::Lists="$apt_dir/lists" -o Dir::Cache="$apt_dir" -o APT::Sandbox::User=root
)
if [ -z "$(ls "$apt_dir/lists" 2>/dev/null | grep -v partial)" ]; then
  apt-get "${apt_opts[@]}" update -qq
fi
for pkg in "$@"; do
  if ls -d "$cache/src/${pkg}"_*/ >/dev/null 2>&1; then continue; fi
  work="$(mktemp -d "$cache/src/.fetch-XXXX")"
  (cd "$work" && apt-get "${apt_opts[@]}" source -qq --download-only "$pkg" &&
    dpkg-source --no-check -x ./*.dsc unpacked >/dev/null)
  version="$(sed -n 's/^Version: //p' "$work"/*.dsc | head -1)"
  mv "$work/unpacked" "$cache/src/${pkg}_${version}"
  rm -rf "$work"
done
