#!/usr/bin/env bash
# The web build's pack from the native one: the same files but the sound effects and the music,
# which the page fetches after the first frame, and with the fonts cut to the game's characters.
#   web-pack.sh NATIVE_PACK CUT_FONTS OUT
# Writes OUT/assets (preloaded), OUT/sounds and OUT/music; file times are kept, so a pack from
# unchanged inputs is the same, byte for byte.
set -euo pipefail
pack="$1"
fonts="$2"
out="$3"
for font in 04b.ttf hanna.ttf; do
  [ -f "$fonts/$font" ] || { echo "web-pack.sh: $fonts has no $font (the native build's web_fonts makes it)" >&2; exit 1; }
done
rm -rf "$out.tmp"
mkdir -p "$out.tmp/assets" "$out.tmp/sounds" "$out.tmp/music"
cp -p "$pack"/* "$out.tmp/assets/"
mv "$out.tmp/assets"/bgm_*.mp3 "$out.tmp/music/"
mv "$out.tmp/assets"/*.wav "$out.tmp/sounds/"
cp -p "$fonts/04b.ttf" "$fonts/hanna.ttf" "$out.tmp/assets/"
# Only a changed pack replaces the old one, so an unchanged one does not relink the game.
if [ -d "$out" ] && diff -r "$out" "$out.tmp" >/dev/null 2>&1; then
  rm -rf "$out.tmp"
else
  rm -rf "$out"
  mv "$out.tmp" "$out"
fi
