# Completes the site after the game is linked: the page, the manifest and its icons, the music, and
# the service worker with the content hash of every file it keeps.
#   cmake -DSITE_SRC=... -DSITE=... -DICONS=... -DMUSIC=... [-DPAGE_FONT=...] -P MakeSite.cmake
# Copied by content: file(COPY) skips a file whose time stamp matches the old copy's, which a page
# edited within the same second as the last build can have.
foreach(file index.html texts.js manifest.webmanifest)
  file(COPY_FILE ${SITE_SRC}/${file} ${SITE}/${file} ONLY_IF_DIFFERENT)
endforeach()
# The page's own Korean words are drawn in the game's Korean font, cut by harfbuzz's hb-subset to
# the Hangul of the page's texts (texts.js), so it shows without a Korean system font. The page's
# monospace font draws everything below U+1100 (Latin, digits, punctuation).
if(NOT PAGE_FONT)
  set(PAGE_FONT /usr/share/fonts/truetype/nanum/NanumSquareRoundB.ttf)
endif()
find_program(HB_SUBSET hb-subset)
if(NOT HB_SUBSET)
  message(FATAL_ERROR "harfbuzz's hb-subset is missing: run scripts/install-deps.sh (Debian package libharfbuzz-bin).")
endif()
execute_process(COMMAND ${HB_SUBSET} --font-file=${PAGE_FONT} --text-file=${SITE_SRC}/texts.js
  --unicodes-=0-10FF --output-file=${SITE}/page-ko.ttf.new RESULT_VARIABLE cut_failed)
if(cut_failed)
  message(FATAL_ERROR "hb-subset could not cut ${PAGE_FONT} to the page's texts")
endif()
file(COPY_FILE ${SITE}/page-ko.ttf.new ${SITE}/page-ko.ttf ONLY_IF_DIFFERENT)
file(REMOVE ${SITE}/page-ko.ttf.new)
foreach(size 192 512)
  if(NOT EXISTS ${ICONS}/icon-${size}.png)
    message(FATAL_ERROR "${ICONS} has no icon-${size}.png (assetgen --app-icons writes them)")
  endif()
  file(COPY ${ICONS}/icon-${size}.png DESTINATION ${SITE})
endforeach()
file(GLOB tracks RELATIVE ${MUSIC} ${MUSIC}/*.mp3)
if(NOT tracks)
  message(FATAL_ERROR "${MUSIC} has no music tracks (web-pack.sh puts them there)")
endif()
list(SORT tracks)
file(REMOVE_RECURSE ${SITE}/music)
file(MAKE_DIRECTORY ${SITE}/music)
foreach(track ${tracks})
  file(COPY ${MUSIC}/${track} DESTINATION ${SITE}/music)
endforeach()

# The packager names each pack with a random id; the pack's own hash takes its place, so the same
# sources give the same quillfire.js.
file(SHA256 ${SITE}/quillfire.data pack_hash)
file(READ ${SITE}/quillfire.js script)
string(REGEX REPLACE "\"package_uuid\":\"[^\"]*\"" "\"package_uuid\":\"${pack_hash}\"" stamped "${script}")
if(NOT stamped STREQUAL script)
  file(WRITE ${SITE}/quillfire.js "${stamped}")
endif()

set(files index.html texts.js page-ko.ttf manifest.webmanifest icon-192.png icon-512.png quillfire.js quillfire.wasm quillfire.data)
foreach(track ${tracks})
  list(APPEND files music/${track})
endforeach()
set(hashes "")
set(list "")
foreach(file ${files})
  file(SHA256 ${SITE}/${file} hash)
  string(APPEND hashes ${hash})
  if(list)
    string(APPEND list ",\n  ")
  endif()
  string(APPEND list "'${file}': '${hash}'")
endforeach()
string(SHA256 version "${hashes}")
string(SUBSTRING ${version} 0 16 SITE_VERSION)
set(SITE_FILES ${list})
configure_file(${SITE_SRC}/sw.js.in ${SITE}/sw.js @ONLY)
