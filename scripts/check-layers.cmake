# Fails when a source includes a header from a layer above its own. Run from the source root:
#   cmake -P scripts/check-layers.cmake
# Layers, lowest first; a folder may include its own headers and those of any lower layer.
# Folders that share a rank may include each other.
set(layers
  "engine/base"
  "engine/storage"
  "engine/audio"
  "engine/render"
  "engine/core"
  "engine/physics"
  "engine/host"
  "common"
  "progress"
  "platform"
  "combat"
  "stage"
  "battle"
  "menu"
  "app"
  "server")

set(rank_of_folder "")
set(rank 0)
foreach(entry IN LISTS layers)
  string(REPLACE " " ";" folders "${entry}")
  foreach(folder IN LISTS folders)
    set("rank_${folder}" ${rank})
  endforeach()
  math(EXPR rank "${rank} + 1")
endforeach()

# The layer folder of a path such as engine/core/Node.h or stage/StageManager.h; empty if none.
function(layer_of path out)
  set(found "")
  if(path MATCHES "^(engine/[a-z_]+)/")
    set(found "${CMAKE_MATCH_1}")
  elseif(path MATCHES "^([a-z_]+)/")
    set(found "${CMAKE_MATCH_1}")
  endif()
  if(NOT DEFINED "rank_${found}")
    set(found "")
  endif()
  set(${out} "${found}" PARENT_SCOPE)
endfunction()

file(GLOB_RECURSE sources RELATIVE "${CMAKE_CURRENT_LIST_DIR}/.."
  "${CMAKE_CURRENT_LIST_DIR}/../engine/*.h" "${CMAKE_CURRENT_LIST_DIR}/../engine/*.cpp"
  "${CMAKE_CURRENT_LIST_DIR}/../app/*.h" "${CMAKE_CURRENT_LIST_DIR}/../app/*.cpp"
  "${CMAKE_CURRENT_LIST_DIR}/../common/*.h" "${CMAKE_CURRENT_LIST_DIR}/../common/*.cpp"
  "${CMAKE_CURRENT_LIST_DIR}/../progress/*.h" "${CMAKE_CURRENT_LIST_DIR}/../progress/*.cpp"
  "${CMAKE_CURRENT_LIST_DIR}/../platform/*.h" "${CMAKE_CURRENT_LIST_DIR}/../platform/*.cpp"
  "${CMAKE_CURRENT_LIST_DIR}/../combat/*.h" "${CMAKE_CURRENT_LIST_DIR}/../combat/*.cpp"
  "${CMAKE_CURRENT_LIST_DIR}/../stage/*.h" "${CMAKE_CURRENT_LIST_DIR}/../stage/*.cpp"
  "${CMAKE_CURRENT_LIST_DIR}/../battle/*.h" "${CMAKE_CURRENT_LIST_DIR}/../battle/*.cpp"
  "${CMAKE_CURRENT_LIST_DIR}/../menu/*.h" "${CMAKE_CURRENT_LIST_DIR}/../menu/*.cpp"
  "${CMAKE_CURRENT_LIST_DIR}/../server/*.h" "${CMAKE_CURRENT_LIST_DIR}/../server/*.cpp")

set(violations 0)
foreach(source IN LISTS sources)
  layer_of("${source}" from)
  if(from STREQUAL "")
    continue()
  endif()
  file(STRINGS "${CMAKE_CURRENT_LIST_DIR}/../${source}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
  foreach(line IN LISTS includes)
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\".*" "\\1" header "${line}")
    layer_of("${header}" to)
    if(to STREQUAL "" OR to STREQUAL from)
      continue()
    endif()
    if(${rank_${to}} GREATER ${rank_${from}})
      message(SEND_ERROR "${source} includes ${header}: ${to} is above ${from} in the layers")
      math(EXPR violations "${violations} + 1")
    endif()
  endforeach()
endforeach()
if(violations GREATER 0)
  message(FATAL_ERROR "${violations} include(s) go up the layers (see docs/ARCHITECTURE.md)")
endif()
message(STATUS "layers: no include goes up")
