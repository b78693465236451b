# The game linked once more, for node, from the same compiled WebAssembly libraries as the page: it
# reads the real file system (NODERAWFS) and runs headless, so
#   node build-web/node/quillfire-node.js --headless --replay FILE
# plays a replay with the browser's build of the game (make test-node plays the guard replays).
# Not part of the site, so built only when asked for.
add_executable(quillfire_node EXCLUDE_FROM_ALL ${CMAKE_SOURCE_DIR}/app/main.cpp)
target_link_libraries(quillfire_node PRIVATE qf_game)
target_compile_definitions(quillfire_node PRIVATE QF_DEFAULT_ASSET_DIR="${QF_WEB_ASSETS}")
set_target_properties(quillfire_node PROPERTIES OUTPUT_NAME quillfire-node SUFFIX .js
  RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/node)
target_link_options(quillfire_node PRIVATE
  -O2
  -sENVIRONMENT=node
  -sNODERAWFS=1
  -sALLOW_MEMORY_GROWTH=1
  -sINITIAL_MEMORY=67108864
  -sTOTAL_STACK=1048576
  # The page's frame loop (linked in, never run headless) waits on the browser through ASYNCIFY.
  -sASYNCIFY
  -sASYNCIFY_IGNORE_INDIRECT=1
  -sEXIT_RUNTIME=1
  # Compiled from the file at start-up: the loader's streaming path fetches, which needs a URL.
  -sWASM_ASYNC_COMPILATION=0
  -sFORCE_FILESYSTEM=1)
