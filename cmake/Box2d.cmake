# Box2D, built with the game from Debian's source package (scripts/install-deps.sh fetches it; the
# web build's library script fetches the same one), statically and with the game's own flags, so no
# build computes physics differently: nothing fused (FloatingPoint.cmake), and its sinf, cosf and
# atan2f renamed to the engine's portable maths by a forced header (engine/physics/box2d/PortableTrig.h).
# Everything that includes Box2D's headers gets the same header, as their inline rotations call them.
# The target is box2d::box2d, the name Debian's package gave it.
# The cache make's WEB_CACHE names (the same default as the Makefile's), kept from the first configure.
if(DEFINED ENV{WEB_CACHE})
  set(source_cache "$ENV{WEB_CACHE}")
elseif(DEFINED ENV{XDG_CACHE_HOME})
  set(source_cache "$ENV{XDG_CACHE_HOME}/quillfire-web")
else()
  set(source_cache "$ENV{HOME}/.cache/quillfire-web")
endif()
set(QF_SOURCE_CACHE "${source_cache}" CACHE PATH "Where Debian's source packages are unpacked (src/<package>_<version>)")
file(GLOB box2d_unpacked LIST_DIRECTORIES true "${QF_SOURCE_CACHE}/src/box2d_2.4.*")
list(SORT box2d_unpacked)
set(QF_BOX2D_SOURCE "")
if(box2d_unpacked)
  list(POP_BACK box2d_unpacked QF_BOX2D_SOURCE) # the newest
endif()
if(NOT IS_DIRECTORY "${QF_BOX2D_SOURCE}/src")
  message(FATAL_ERROR "Box2D's Debian source is not under ${QF_SOURCE_CACHE}/src: run scripts/install-deps.sh "
    "(make deps), or set QF_SOURCE_CACHE to where it was unpacked.")
endif()

file(GLOB_RECURSE QF_BOX2D_SOURCES ${QF_BOX2D_SOURCE}/src/*.cpp)
# The engine's physics module defines the timer: Box2D's reads the clock thousands of times a step.
list(FILTER QF_BOX2D_SOURCES EXCLUDE REGEX "/b2_timer\\.cpp$")
add_library(qf_box2d STATIC ${QF_BOX2D_SOURCES} ${CMAKE_SOURCE_DIR}/engine/physics/box2d/PortableTrig.cpp)
target_include_directories(qf_box2d SYSTEM PUBLIC ${QF_BOX2D_SOURCE}/include)
target_include_directories(qf_box2d PRIVATE ${QF_BOX2D_SOURCE}/src ${CMAKE_SOURCE_DIR})
target_compile_options(qf_box2d PRIVATE -w)
target_compile_options(qf_box2d PUBLIC
  "SHELL:-include ${CMAKE_SOURCE_DIR}/engine/physics/box2d/PortableTrig.h")
target_link_libraries(qf_box2d PRIVATE qf_engine_base)
add_library(box2d::box2d ALIAS qf_box2d)
