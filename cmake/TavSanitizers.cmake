# Sanitizers apply to every target of the build, so that instrumented and plain code never mix.
if(TAV_SANITIZE)
  set(_san -fsanitize=${TAV_SANITIZE} -fno-omit-frame-pointer)
  if(TAV_SANITIZE MATCHES "undefined")
    # libnode is built without RTTI, so vptr checks on classes derived from V8's cannot work.
    list(APPEND _san -fno-sanitize-recover=undefined -fno-sanitize=vptr)
    if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
      list(APPEND _san
        "-fsanitize-ignorelist=${CMAKE_SOURCE_DIR}/tests/sanitizers/clang_ignorelist.txt")
    endif()
  endif()
  add_compile_options(${_san})
  add_link_options(${_san})
endif()
