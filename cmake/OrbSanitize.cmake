# ORB_SANITIZE: every target built with AddressSanitizer (LeakSanitizer
# included) and UndefinedBehaviorSanitizer, as `make test-sanitize` does in a
# build folder of its own. Undefined behaviour stops the program at its first
# report, like an ASan report does, so a test cannot pass over one.
# Test programs and the game program also get the sanitizers' default options
# and the suppressions of tools/sanitize/ (tests/SanitizerOptions.cpp), so a
# program started by hand, or by a test, reports the same way as under ctest.
option(ORB_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer (gcc)" OFF)

if(ORB_SANITIZE)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    message(FATAL_ERROR "ORB_SANITIZE is set up for gcc's sanitizers")
  endif()
  set(ORB_SANITIZE_FLAGS -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  add_compile_options(${ORB_SANITIZE_FLAGS})
  # Optimised a little: -Og keeps every report, runs about as fast as -O1
  # and compiles in two thirds of its time (the build is most of the suite's
  # cost); line tables only, which is all a report's stack needs.
  set(CMAKE_C_FLAGS_DEBUG "-g1 -Og" CACHE STRING "" FORCE)
  set(CMAKE_CXX_FLAGS_DEBUG "-g1 -Og" CACHE STRING "" FORCE)
  add_link_options(-fsanitize=address,undefined)
endif()

# Links the sanitizers' default options and suppressions into a program of a
# sanitizer build (nothing otherwise), compiled once for every program. Its
# dlclose must be the one the libraries call, so it is exported.
if(ORB_SANITIZE)
  add_library(orb_sanitizer_options OBJECT ${PROJECT_SOURCE_DIR}/tests/SanitizerOptions.cpp)
  target_compile_definitions(orb_sanitizer_options PRIVATE ORB_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
endif()
function(orb_sanitizer_options target)
  if(ORB_SANITIZE)
    target_link_libraries(${target} PRIVATE orb_sanitizer_options)
    target_link_options(${target} PRIVATE "LINKER:--export-dynamic-symbol=dlclose")
  endif()
endfunction()
