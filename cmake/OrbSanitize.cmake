# ORB_SANITIZE: every target built with AddressSanitizer (LeakSanitizer
# included) and UndefinedBehaviorSanitizer, as `make test-sanitize` does in a
# build folder of its own. Undefined behaviour stops the program at its first
# report, like an ASan report does, so a test cannot pass over one.
# Test programs also get the sanitizers' default options and the
# suppressions of tools/sanitize/ (tests/SanitizerOptions.cpp), so a test
# program started by hand reports the same way as under ctest.
option(ORB_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer (gcc)" OFF)

if(ORB_SANITIZE)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    message(FATAL_ERROR "ORB_SANITIZE is set up for gcc's sanitizers")
  endif()
  set(ORB_SANITIZE_FLAGS -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  add_compile_options(${ORB_SANITIZE_FLAGS})
  # Optimised a little (-O1 keeps every report and halves the run time of
  # -O0); line tables only, which is all a report's stack needs.
  set(CMAKE_C_FLAGS_DEBUG "-g1 -O1" CACHE STRING "" FORCE)
  set(CMAKE_CXX_FLAGS_DEBUG "-g1 -O1" CACHE STRING "" FORCE)
  add_link_options(-fsanitize=address,undefined)
endif()
