# Floating point that gives the same bits on every build. Nothing is contracted into fused
# multiply-adds (x86-64 with -march=native and every arm64 build would otherwise fuse a * b + c,
# clang even by default), and no option that lets the compiler reorder or approximate arithmetic may
# be set for any file: the configure step fails naming it and where it was set.
add_compile_options(-ffp-contract=off)

set(QF_UNSAFE_FP_OPTIONS -ffast-math -Ofast -funsafe-math-optimizations -fassociative-math
  -freciprocal-math -ffinite-math-only -fno-signed-zeros -fapprox-func -ffp-model=fast
  -ffp-contract=fast -ffp-contract=on -fno-honor-nans -fno-honor-infinities -menable-unsafe-fp-math)

# Fails the configure step when `flags` (a string or a list) holds an unsafe option.
function(qf_refuse_unsafe_fp where flags)
  string(REPLACE ";" " " flags " ${flags} ")
  foreach(option ${QF_UNSAFE_FP_OPTIONS})
    string(FIND "${flags}" " ${option} " found)
    if(NOT found EQUAL -1)
      message(FATAL_ERROR "${option} (in ${where}) would make this build's floating point differ from "
        "every other build's, so its runs would not replay elsewhere; remove it.")
    endif()
  endforeach()
endfunction()

function(qf_check_fp_in_directory dir)
  get_property(options DIRECTORY ${dir} PROPERTY COMPILE_OPTIONS)
  qf_refuse_unsafe_fp("the compile options of ${dir}" "${options}")
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target ${targets})
    foreach(property COMPILE_OPTIONS INTERFACE_COMPILE_OPTIONS COMPILE_FLAGS)
      get_property(options TARGET ${target} PROPERTY ${property})
      qf_refuse_unsafe_fp("${property} of ${target}" "${options}")
    endforeach()
    get_property(type TARGET ${target} PROPERTY TYPE)
    if(type STREQUAL "INTERFACE_LIBRARY")
      continue()
    endif()
    get_property(sources TARGET ${target} PROPERTY SOURCES)
    foreach(source ${sources})
      foreach(property COMPILE_OPTIONS COMPILE_FLAGS)
        get_property(options SOURCE ${source} DIRECTORY ${dir} PROPERTY ${property})
        qf_refuse_unsafe_fp("${property} of ${source}" "${options}")
      endforeach()
    endforeach()
  endforeach()
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub ${subdirs})
    qf_check_fp_in_directory(${sub})
  endforeach()
endfunction()

# Runs once every target is defined (at the end of the top directory, even after an early return).
function(qf_check_floating_point)
  string(TOUPPER "${CMAKE_BUILD_TYPE}" config)
  foreach(lang C CXX)
    qf_refuse_unsafe_fp("CMAKE_${lang}_FLAGS" "${CMAKE_${lang}_FLAGS} ${CMAKE_${lang}_FLAGS_${config}}")
  endforeach()
  qf_check_fp_in_directory(${CMAKE_SOURCE_DIR})
  # The test: configuring with fast-math must fail, for this reason.
  if(QF_BUILD_TESTS AND NOT EMSCRIPTEN)
    add_test(NAME Build.ConfigureRefusesFastMath
      COMMAND ${CMAKE_COMMAND} -S ${CMAKE_SOURCE_DIR} -B ${CMAKE_BINARY_DIR}/fast-math-refusal
        -DCMAKE_BUILD_TYPE=Release "-DCMAKE_CXX_FLAGS=-O2 -ffast-math" -DQF_BUILD_TESTS=OFF -DQF_BUILD_BENCH=OFF)
    set_tests_properties(Build.ConfigureRefusesFastMath PROPERTIES
      PASS_REGULAR_EXPRESSION "-ffast-math \\(in CMAKE_CXX_FLAGS\\) would make this build's floating point")
  endif()
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL qf_check_floating_point)
