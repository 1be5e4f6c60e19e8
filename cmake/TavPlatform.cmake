# Third-party pieces of the platform: GNUstep (Foundation, Distributed Objects, AppKit) and V8.

# --- GNUstep ---------------------------------------------------------------------------------
find_program(GNUSTEP_CONFIG gnustep-config REQUIRED)
execute_process(COMMAND ${GNUSTEP_CONFIG} --objc-flags OUTPUT_VARIABLE _gs_objc_flags OUTPUT_STRIP_TRAILING_WHITESPACE)
execute_process(COMMAND ${GNUSTEP_CONFIG} --base-libs OUTPUT_VARIABLE _gs_base_libs OUTPUT_STRIP_TRAILING_WHITESPACE)
execute_process(COMMAND ${GNUSTEP_CONFIG} --gui-libs OUTPUT_VARIABLE _gs_gui_libs OUTPUT_STRIP_TRAILING_WHITESPACE)

# Keep only what defines the runtime (macros, -f switches, include folders); optimisation,
# debug info, dependency files and warnings are the build type's and ours.
separate_arguments(_gs_objc_flags UNIX_COMMAND "${_gs_objc_flags}")
set(_gs_defs "")
set(_gs_opts "")
set(_gs_incs "")
foreach(flag IN LISTS _gs_objc_flags)
  if(flag MATCHES "^-D(.*)")
    list(APPEND _gs_defs "${CMAKE_MATCH_1}")
  elseif(flag MATCHES "^-I(.*)")
    if(NOT CMAKE_MATCH_1 STREQUAL "." AND EXISTS "${CMAKE_MATCH_1}")
      list(APPEND _gs_incs "${CMAKE_MATCH_1}")
    endif()
  elseif(flag MATCHES "^-f" OR flag STREQUAL "-pthread")
    list(APPEND _gs_opts "${flag}")
  endif()
endforeach()
list(REMOVE_DUPLICATES _gs_defs)
# GNUstep is built with gcc for gcc's Objective-C runtime; clang speaks that runtime's ABI when
# told, and takes the runtime's headers from gcc (those alone: gcc's other headers are its own).
if(CMAKE_OBJC_COMPILER_ID MATCHES "Clang")
  list(APPEND _gs_opts -fobjc-runtime=gcc)
  execute_process(COMMAND gcc -print-file-name=include OUTPUT_VARIABLE _gcc_include
    OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT EXISTS "${_gcc_include}/objc/objc.h")
    message(FATAL_ERROR "gcc's Objective-C runtime headers are missing (gobjc)")
  endif()
  set(_objc_include "${CMAKE_BINARY_DIR}/objc-runtime-include")
  file(MAKE_DIRECTORY "${_objc_include}")
  file(CREATE_LINK "${_gcc_include}/objc" "${_objc_include}/objc" SYMBOLIC)
  list(APPEND _gs_incs "${_objc_include}")
endif()

function(_tav_gs_libs out text)
  separate_arguments(parts UNIX_COMMAND "${text}")
  set(libs "")
  foreach(p IN LISTS parts)
    if(p MATCHES "^-l(.*)")
      list(APPEND libs "${CMAKE_MATCH_1}")
    endif()
  endforeach()
  set(${out} "${libs}" PARENT_SCOPE)
endfunction()
_tav_gs_libs(_gs_base "${_gs_base_libs}")
_tav_gs_libs(_gs_gui "${_gs_gui_libs}")

add_library(gnustep_base INTERFACE)
target_compile_definitions(gnustep_base INTERFACE ${_gs_defs})
target_include_directories(gnustep_base SYSTEM INTERFACE ${_gs_incs})
target_compile_options(gnustep_base INTERFACE
  "$<$<COMPILE_LANGUAGE:OBJC,OBJCXX>:${_gs_opts}>"
  # Without it, C++ members of Objective-C objects are never constructed or destroyed.
  "$<$<COMPILE_LANGUAGE:OBJCXX>:-fobjc-call-cxx-cdtors>")
target_link_options(gnustep_base INTERFACE -shared-libgcc -rdynamic)
target_link_libraries(gnustep_base INTERFACE ${_gs_base} Threads::Threads)

add_library(gnustep_gui INTERFACE)
target_link_libraries(gnustep_gui INTERFACE gnustep_base ${_gs_gui})

find_package(Threads REQUIRED)

# --- V8 (Debian's libnode 18, V8 10.2) ---------------------------------------------------------
# scripts/setup.sh writes the root that holds include/node and the library: /usr for the
# system's libnode-dev, a private prefix otherwise. The /usr/include/node of another nodejs
# package carries a different V8 and must never be mixed in.
if(NOT TAV_V8_ROOT)
  if(EXISTS "${CMAKE_SOURCE_DIR}/.deps/v8-root")
    file(READ "${CMAKE_SOURCE_DIR}/.deps/v8-root" TAV_V8_ROOT)
    string(STRIP "${TAV_V8_ROOT}" TAV_V8_ROOT)
  else()
    message(FATAL_ERROR "V8 not set up: run scripts/setup.sh first (or pass -DTAV_V8_ROOT=...)")
  endif()
endif()
set(TAV_V8_ROOT "${TAV_V8_ROOT}" CACHE PATH "Root holding include/node and lib/<arch>/libnode.so.108")
find_library(TAV_LIBNODE NAMES libnode.so.108 node
  PATHS "${TAV_V8_ROOT}/lib/x86_64-linux-gnu" "${TAV_V8_ROOT}/lib" NO_DEFAULT_PATH REQUIRED)
if(NOT EXISTS "${TAV_V8_ROOT}/include/node/v8.h")
  message(FATAL_ERROR "no V8 headers under ${TAV_V8_ROOT}/include/node")
endif()
file(STRINGS "${TAV_V8_ROOT}/include/node/v8-version.h" _v8_major REGEX "define V8_MAJOR_VERSION")
if(NOT _v8_major MATCHES " 10$")
  message(FATAL_ERROR "expected V8 10.x under ${TAV_V8_ROOT}, found: ${_v8_major}")
endif()
add_library(v8 INTERFACE)
target_include_directories(v8 SYSTEM INTERFACE "${TAV_V8_ROOT}/include/node")
# Debian's libnode is built without pointer compression, which is what V8's headers assume
# when V8_COMPRESS_POINTERS is left undefined.
target_link_libraries(v8 INTERFACE "${TAV_LIBNODE}")
get_filename_component(_v8_libdir "${TAV_LIBNODE}" DIRECTORY)
set(CMAKE_BUILD_RPATH "${_v8_libdir}")
set(CMAKE_INSTALL_RPATH "${_v8_libdir}")

# --- libb64 --------------------------------------------------------------------------------------
# From its archive: a few hundred bytes of code, where the shared library would be one object
# more for the loader to map and to search at every sub-process's start-up.
find_library(TAV_LIBB64 NAMES libb64.a REQUIRED)
add_library(b64 INTERFACE)
target_link_libraries(b64 INTERFACE "${TAV_LIBB64}")
