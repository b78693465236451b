#!/usr/bin/env bash
# Builds the .deb from a build tree, unpacks it into a scratch root (as dpkg -x does, without
# installing anything), lints its desktop entry and metainfo, and plays planet 1 headless with the
# unpacked program, which must find the unpacked pack by itself.
# Usage: test-package.sh BUILD_DIR APP_ID
set -euo pipefail
build=$(cd "$1" && pwd)
id=$2
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

fail() {
  echo "package test: $*" >&2
  exit 1
}

(cd "$build" && cpack -G DEB -B "$scratch/out" >"$scratch/cpack.log" 2>&1) ||
  { cat "$scratch/cpack.log" >&2; fail "cpack failed"; }
deb=$(ls "$scratch"/out/*.deb)
depends=$(dpkg-deb --field "$deb" Depends)
echo "package test: $(basename "$deb"), depends on: $depends"
for library in libsdl2-2.0-0 libsdl2-mixer-2.0-0 libsdl2-ttf-2.0-0 libsdl2-image-2.0-0 libsqlite3-0; do
  [[ $depends == *"$library"* ]] || fail "the package does not depend on $library"
done
# Box2D is built into the program from its source, with the game's floating-point flags.
[[ $depends != *libbox2d* ]] || fail "the package depends on libbox2d, which the program links statically"

root="$scratch/root"
dpkg -x "$deb" "$root"
for file in usr/bin/quillfire usr/share/quillfire/atlas_0.plist "usr/share/applications/$id.desktop" \
  "usr/share/metainfo/$id.metainfo.xml" usr/share/icons/hicolor/48x48/apps/quillfire.png \
  usr/share/icons/hicolor/512x512/apps/quillfire.png usr/share/man/man6/quillfire.6; do
  [ -e "$root/$file" ] || fail "$file is missing from the package"
done

desktop-file-validate "$root/usr/share/applications/$id.desktop" || fail "the desktop entry does not validate"
appstreamcli validate --no-net --pedantic "$root/usr/share/metainfo/$id.metainfo.xml" ||
  fail "the metainfo does not validate"

out="$scratch/run.txt"
"$root/usr/bin/quillfire" --headless --autopilot --planet 1 --seed 1 --verbose --data-dir "$scratch/data" >"$out" 2>&1 ||
  { tail -20 "$out" >&2; fail "the unpacked program did not play planet 1"; }
grep -q "resource pack $root/usr/share/quillfire\$" "$out" ||
  { grep "resource pack" "$out" >&2; fail "the unpacked program did not use the unpacked pack"; }
grep -q '"outcome":"stage_clear"' "$out" || { tail -3 "$out" >&2; fail "planet 1 was not cleared"; }
echo "package test: the unpacked program cleared planet 1 from its own pack"
