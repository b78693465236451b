#!/usr/bin/env bash
# Builds the libraries the web build links (SDL2, SDL2_image, SDL2_ttf with FreeType, SDL2_mixer,
# Box2D, SQLite, pugixml) for WebAssembly from Debian's source packages.
#
# Usage: build-libs.sh CACHE_DIR JOBS
# Prints the prefix (with include/ and lib/) on its last line. The prefix is keyed by the source
# package versions, the compiler's version, the flags and this script, so a later build with the
# same inputs reuses it and a change to any of them builds a fresh one beside it.
#
# Each library is compiled straight from its source list: SDL2 ships a ready configuration for
# emscripten, and the other libraries need a handful of defines, so no configure step has to probe
# the compiler hundreds of times.
set -euo pipefail
cache="$1"
jobs="${2:-4}"
here="$(cd "$(dirname "$0")" && pwd)"
packages=(libsdl2 libsdl2-image libsdl2-ttf libsdl2-mixer freetype box2d sqlite3 pugixml)
cflags=(-Os -g0 -fno-exceptions)
cxxflags=(-O2 -g0 -std=c++17)

bash "$here/fetch-sources.sh" "$cache" "${packages[@]}" >&2

src_of() { ls -d "$cache/src/$1"_*/ | head -1 | sed 's:/$::'; }

key_input() {
  for p in "${packages[@]}"; do basename "$(src_of "$p")"; done
  emcc --version | head -1
  echo "${cflags[*]} | ${cxxflags[*]}"
  cat "$0"
}
key="$(key_input | sha256sum | cut -c1-16)"
prefix="$cache/libs/$key"
if [ -f "$prefix/.complete" ]; then
  echo "$prefix"
  exit 0
fi
work="$cache/libs/.build-$key"
rm -rf "$work" "$prefix"
mkdir -p "$work" "$prefix/include/SDL2" "$prefix/lib"

# compile_lib NAME SRC_ROOT FLAGS... -- FILES...: compiles FILES (relative to SRC_ROOT) in parallel
# into lib/libNAME.a.
compile_lib() {
  local name="$1" root="$2"
  shift 2
  local flags=()
  while [ "$1" != "--" ]; do flags+=("$1"); shift; done
  shift
  local obj="$work/$name"
  mkdir -p "$obj"
  local compiler=emcc
  printf '%s\n' "$@" | xargs -P "$jobs" -I{} sh -c '
    src="$1"; shift; out="$1"; shift; root="$1"; shift
    case "$src" in *.cpp) cc=em++ ;; *) cc=emcc ;; esac
    $cc -c "$root/$src" -o "$out/$(echo "$src" | tr / _).o" "$@" || exit 255
  ' _ {} "$obj" "$root" "${flags[@]}"
  emar rcs "$prefix/lib/lib$name.a" "$obj"/*.o
  echo "built lib$name.a ($(ls "$obj" | wc -l) objects)" >&2
}

build_sdl2() {
  local root
  root="$(src_of libsdl2)"
  cp "$root"/include/*.h "$prefix/include/SDL2/"
  local files=()
  cd "$root/src"
  for dir in . atomic audio audio/emscripten audio/dummy audio/disk cpuinfo dynapi events file \
    filesystem/emscripten haptic haptic/dummy joystick joystick/emscripten joystick/virtual \
    loadso/dlopen locale locale/emscripten misc misc/emscripten power power/emscripten render \
    render/opengles2 render/software sensor sensor/dummy stdlib thread thread/generic timer \
    timer/unix video video/emscripten video/yuv2rgb; do
    for f in "$dir"/*.c; do files+=("${f#./}"); done
  done
  cd - >/dev/null
  compile_lib SDL2 "$root/src" "${cflags[@]}" -w -I"$root/include" -I"$root/src" -- "${files[@]}"
}

build_sdl2_image() {
  local root files=()
  root="$(src_of libsdl2-image)"
  cp "$root/SDL_image.h" "$prefix/include/SDL2/"
  for f in "$root"/IMG*.c; do
    case "$f" in *IMG_WIC.c) continue ;; esac
    files+=("$(basename "$f")")
  done
  # PNG through the bundled stb_image decoder; no other format is used.
  compile_lib SDL2_image "$root" "${cflags[@]}" -w -I"$prefix/include/SDL2" \
    -DLOAD_PNG -DUSE_STBIMAGE -- "${files[@]}"
}

build_freetype() {
  local root
  root="$(src_of freetype)"
  local conf="$work/freetype-config/freetype/config"
  mkdir -p "$conf"
  # TrueType fonts only, rendered anti-aliased; no zlib, bzip2, PNG, Brotli or HarfBuzz.
  sed -e 's:^#define FT_CONFIG_OPTION_USE_\(ZLIB\|BZIP2\|PNG\|HARFBUZZ\|BROTLI\):/* & */:' \
    "$root/include/freetype/config/ftoption.h" >"$conf/ftoption.h"
  cat >"$conf/ftmodule.h" <<'EOF'
FT_USE_MODULE( FT_Module_Class, autofit_module_class )
FT_USE_MODULE( FT_Driver_ClassRec, tt_driver_class )
FT_USE_MODULE( FT_Module_Class, psnames_module_class )
FT_USE_MODULE( FT_Module_Class, sfnt_module_class )
FT_USE_MODULE( FT_Renderer_Class, ft_smooth_renderer_class )
EOF
  mkdir -p "$prefix/include/freetype2"
  cp -r "$root/include/." "$prefix/include/freetype2/"
  cp "$conf"/*.h "$prefix/include/freetype2/freetype/config/"
  compile_lib freetype "$root" "${cflags[@]}" -w -DFT2_BUILD_LIBRARY -I"$prefix/include/freetype2" -- \
    src/base/ftsystem.c src/base/ftinit.c src/base/ftdebug.c src/base/ftbase.c src/base/ftbbox.c \
    src/base/ftbitmap.c src/base/ftglyph.c src/base/ftsynth.c src/base/ftstroke.c \
    src/base/ftmm.c src/autofit/autofit.c src/truetype/truetype.c src/sfnt/sfnt.c \
    src/smooth/smooth.c src/psnames/psnames.c
}

build_sdl2_ttf() {
  local root
  root="$(src_of libsdl2-ttf)"
  cp "$root/SDL_ttf.h" "$prefix/include/SDL2/"
  compile_lib SDL2_ttf "$root" "${cflags[@]}" -w -I"$prefix/include/SDL2" \
    -I"$prefix/include/freetype2" -DTTF_USE_HARFBUZZ=0 -- SDL_ttf.c
}

build_sdl2_mixer() {
  local root files=()
  root="$(src_of libsdl2-mixer)"
  cp "$root/include/SDL_mixer.h" "$prefix/include/SDL2/"
  cd "$root/src"
  for f in *.c codecs/*.c; do files+=("$f"); done
  cd - >/dev/null
  # WAV and MP3 (the bundled dr_mp3 decoder); every other codec compiles to nothing.
  compile_lib SDL2_mixer "$root/src" "${cflags[@]}" -w -I"$prefix/include/SDL2" \
    -I"$root/include" -I"$root/src" -I"$root/src/codecs" -DMUSIC_WAV -DMUSIC_MP3_DRMP3 -- "${files[@]}"
}

build_box2d() {
  local root files=()
  root="$(src_of box2d)"
  cp -r "$root/include/box2d" "$prefix/include/"
  cd "$root/src"
  while IFS= read -r f; do files+=("$f"); done < <(find . -name '*.cpp' | sed 's:^\./::' | sort)
  cd - >/dev/null
  compile_lib box2d "$root/src" "${cxxflags[@]}" -w -I"$root/include" -I"$root/src" -- "${files[@]}"
}

build_sqlite() {
  local root
  root="$(src_of sqlite3)"
  # The single-file amalgamation is generated natively (it needs tclsh), then cross-compiled.
  local gen="$work/sqlite-gen"
  mkdir -p "$gen"
  (cd "$gen" && "$root/configure" --disable-tcl >/dev/null && make -j "$jobs" sqlite3.c >/dev/null)
  cp "$gen/sqlite3.h" "$prefix/include/"
  # One thread, no extension loading: the browser gives neither threads nor dlopen. No fsync: the
  # files live in memory and reach IndexedDB after each commit (BrowserStore), and with ASYNCIFY the
  # runtime's fsync would try to suspend the program from inside SQLite's VFS.
  compile_lib sqlite3 "$gen" "${cflags[@]}" -w -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION \
    -DSQLITE_DEFAULT_MEMSTATUS=0 -DSQLITE_NO_SYNC -- sqlite3.c
}

build_pugixml() {
  local root
  root="$(src_of pugixml)"
  cp "$root/src/pugixml.hpp" "$root/src/pugiconfig.hpp" "$prefix/include/"
  compile_lib pugixml "$root/src" "${cxxflags[@]}" -w -- pugixml.cpp
}

start=$(date +%s)
build_sdl2
build_sdl2_image
build_freetype
build_sdl2_ttf
build_sdl2_mixer
build_box2d
build_sqlite
build_pugixml
echo "libraries built in $(($(date +%s) - start)) s" >&2
rm -rf "$work"
touch "$prefix/.complete"
echo "$prefix"
