# Common settings and helpers for the project's own targets.

# Warnings are errors in our own code; third-party headers come in as SYSTEM includes.
add_library(tav_warnings INTERFACE)
target_compile_options(tav_warnings INTERFACE
  -Wall -Wextra -Werror
  $<$<COMPILE_LANGUAGE:CXX,OBJCXX>:-Wnon-virtual-dtor>)

# tav_glob(<out> <dir>...): the sources of the given folders (not recursive).
function(tav_glob out)
  set(files "")
  foreach(dir IN LISTS ARGN)
    file(GLOB found CONFIGURE_DEPENDS
      "${dir}/*.c" "${dir}/*.cpp" "${dir}/*.cc" "${dir}/*.m" "${dir}/*.mm")
    list(APPEND files ${found})
  endforeach()
  list(SORT files)
  set(${out} "${files}" PARENT_SCOPE)
endfunction()

# GNUstep keeps the names that Distributed Objects registers under its temporary folder ($TEMP,
# else /tmp), behind one lock for every process of the user. Test runs of other build trees on the
# same machine (and the sanitizer presets, many times slower) would contend for that lock, and a
# holder slowed down long enough has its lock broken by another as stale, failing lookups and
# registrations at random. So each build tree's tests get a temporary folder of their own for
# GNUstep, outside the tree (an unprivileged test child may not reach into it) and, as /tmp,
# writable by every user.
string(MD5 tav_tree_hash "${CMAKE_BINARY_DIR}")
string(SUBSTRING "${tav_tree_hash}" 0 16 tav_tree_hash)
set(TAV_TEST_GNUSTEP_TEMP "/tmp/tav-gnustep-${tav_tree_hash}")
file(MAKE_DIRECTORY "${TAV_TEST_GNUSTEP_TEMP}")
execute_process(COMMAND chmod 1777 "${TAV_TEST_GNUSTEP_TEMP}" COMMAND_ERROR_IS_FATAL ANY)

# tav_add_gtest(<name> SOURCES ... LIBS ... [LABELS ...] [PROPERTIES ...])
# One test binary; every TEST in it becomes a CTest test, discovered when CTest runs.
function(tav_add_gtest name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS;LABELS;PROPERTIES" ${ARGN})
  if(NOT T_SOURCES)
    return()
  endif()
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gmock_main tav_warnings)
  target_include_directories(${name} PRIVATE "${CMAKE_SOURCE_DIR}" "${CMAKE_SOURCE_DIR}/tests")
  set(props "")
  if(T_LABELS)
    list(APPEND props LABELS "${T_LABELS}")
  endif()
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    PROPERTIES TIMEOUT 300 ENVIRONMENT "TEMP=${TAV_TEST_GNUSTEP_TEMP}" ${props} ${T_PROPERTIES})
endfunction()

# tav_add_benchmark(<name> SOURCES ... LIBS ...)
# One bench binary. Every one goes to <build>/bench/bin, where `scripts/dev.sh bench` finds and
# runs them all, and is a dependency of the target `benchmarks`.
function(tav_add_benchmark name)
  cmake_parse_arguments(B "" "" "SOURCES;LIBS" ${ARGN})
  if(NOT B_SOURCES)
    return()
  endif()
  add_executable(${name} ${B_SOURCES})
  target_link_libraries(${name} PRIVATE ${B_LIBS} benchmark::benchmark tav_warnings)
  target_include_directories(${name} PRIVATE "${CMAKE_SOURCE_DIR}" "${CMAKE_SOURCE_DIR}/bench")
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/bench/bin")
  set_property(GLOBAL APPEND PROPERTY TAV_BENCHMARKS ${name})
endfunction()

# tav_add_fuzzer(<name> SOURCES ... LIBS ... [DEFINITIONS ...])
# One libFuzzer target; it needs clang, and the fuzz preset's coverage and sanitizer flags on the
# whole build (TAV_SANITIZE "fuzzer-no-link,address,undefined"), so that what it links is
# instrumented too. Its seed inputs are the files of corpus/<name>/ next to its source.
function(tav_add_fuzzer name)
  cmake_parse_arguments(F "" "" "SOURCES;LIBS;DEFINITIONS" ${ARGN})
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang" OR NOT TAV_SANITIZE MATCHES "fuzzer")
    message(STATUS "${name} needs clang and the fuzz preset; skipped")
    return()
  endif()
  add_executable(${name} ${F_SOURCES})
  target_link_libraries(${name} PRIVATE ${F_LIBS} tav_warnings)
  target_include_directories(${name} PRIVATE "${CMAKE_SOURCE_DIR}")
  target_compile_definitions(${name} PRIVATE ${F_DEFINITIONS})
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
endfunction()

# tav_add_subdirectories(): every direct subfolder of the current folder that has a
# CMakeLists.txt, in name order, so that areas of the tree can be added independently.
function(tav_add_subdirectories)
  file(GLOB children RELATIVE "${CMAKE_CURRENT_SOURCE_DIR}" CONFIGURE_DEPENDS
    "${CMAKE_CURRENT_SOURCE_DIR}/*/CMakeLists.txt")
  list(SORT children)
  foreach(child IN LISTS children)
    get_filename_component(dir "${child}" DIRECTORY)
    add_subdirectory("${dir}")
  endforeach()
endfunction()
