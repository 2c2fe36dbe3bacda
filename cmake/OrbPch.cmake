# ORB_PCH: every source file is compiled on its own with a precompiled header
# in front of it (cmake/pch/):
#   Library.h     the standard library headers most files include and the
#                 runtime's core: the platform layers' libraries
#   Engine.h      Library.h and the engine headers most engine files include:
#                 the libraries that link the engine (orb, game, test support)
#   Test.h        Library.h with GoogleTest: the test programs
#                 of the platform layers
#   EngineTest.h  Engine.h with GoogleTest: the test programs
#                 that link the engine
# The engine headers in Engine.h are a dependency of every engine file, so
# touching one (orb/OrbG.h, orb/OrbObject.h) rebuilds all of them, not only
# those that include it. They stay all the same: without them each of those
# files parses them and instantiates their templates again itself, about a
# second a file, and a clean build of the game and the tests on two cores
# took 17.7 minutes instead of 13.9 (35 instead of 28 minutes of CPU).
#
# A file's meaning is what its own text and includes say: the precompiled
# headers hold only headers that declare and initialise nothing at start-up,
# each of which means the same wherever it is included, so a file compiles
# and behaves the same with them or without them. tools/check-clang.sh
# compiles every file without them, which also catches a file that forgot an
# include the precompiled header hides.
#
# gcc takes a precompiled header only into a compile with the flags it was
# made with (it skips it with a warning where a macro such as __OPTIMIZE__ or
# NDEBUG differs, and mixing optimisation levels is unsafe), so each header
# is made by a host target, orb_pch_<kind>, with exactly the flags of the
# targets that use it: libraries are position-independent code (-fPIC), test
# programs are programs (-fPIE) with their -O1 in an optimised build. A
# target with compile options of its own other than warnings (the programs
# built with AddressSanitizer in every build, the fuzz targets) or that takes
# SDL's compile flags (they define _REENTRANT) compiles without, as do the
# few other programs (the game's own main, the benchmarks), for which making
# a header would cost more than it saves. A build folder holds the four
# headers (90 to 160 MB each) however many targets use them.
#
# On by default with gcc; clang (the fuzz build) refuses a precompiled header
# built with other flags outright instead of skipping it, so it compiles
# without them. -DORB_PCH=OFF compiles without them with gcc too.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  set(_orb_pch_default ON)
else()
  set(_orb_pch_default OFF)
endif()
option(ORB_PCH "Compile with precompiled headers of the standard library, the runtime and GoogleTest" ${_orb_pch_default})

# Called once, after every folder is added.
function(orb_precompiled_headers)
  if(NOT ORB_PCH)
    return()
  endif()
  set(dir ${PROJECT_SOURCE_DIR}/cmake/pch)
  set(stub ${CMAKE_BINARY_DIR}/pch/stub.cpp)
  file(WRITE ${stub} "")
  foreach(kind IN ITEMS library engine test engine_test)
    add_library(orb_pch_${kind} OBJECT ${stub})
    target_include_directories(orb_pch_${kind} PRIVATE ${PROJECT_SOURCE_DIR}/platform ${PROJECT_SOURCE_DIR})
  endforeach()
  foreach(kind IN ITEMS test engine_test)
    set_target_properties(orb_pch_${kind} PROPERTIES POSITION_INDEPENDENT_CODE OFF)
    target_compile_options(orb_pch_${kind} PRIVATE -fPIE ${ORB_TEST_COMPILE_OPTIONS})
    target_link_libraries(orb_pch_${kind} PRIVATE GTest::gtest GTest::gmock)
  endforeach()
  target_precompile_headers(orb_pch_library PRIVATE ${dir}/Library.h)
  target_precompile_headers(orb_pch_engine PRIVATE ${dir}/Engine.h)
  target_precompile_headers(orb_pch_test PRIVATE ${dir}/Test.h)
  target_precompile_headers(orb_pch_engine_test PRIVATE ${dir}/EngineTest.h)

  get_property(tests GLOBAL PROPERTY ORB_TEST_TARGETS)
  orb_targets_below(targets ${PROJECT_SOURCE_DIR})
  foreach(t IN LISTS targets)
    if(t MATCHES "^orb_pch_")
      continue()
    endif()
    get_target_property(type ${t} TYPE)
    _orb_links_to(engine ${t} orb)
    if(t IN_LIST tests)
      set(expected "${ORB_TEST_COMPILE_OPTIONS}")
      if(engine)
        set(kind engine_test)
      else()
        set(kind test)
      endif()
    elseif(type MATCHES "^(STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY)$")
      set(expected "")
      if(engine)
        set(kind engine)
      else()
        set(kind library)
      endif()
    else()
      continue()
    endif()
    # The target's own options: what it has beyond its folder's (the
    # warnings and, in a sanitizer build, the sanitizers), which the hosts
    # have too.
    get_target_property(opts ${t} COMPILE_OPTIONS)
    get_target_property(folder ${t} SOURCE_DIR)
    get_directory_property(common DIRECTORY ${folder} COMPILE_OPTIONS)
    if(NOT opts)
      set(opts "")
    endif()
    if(common)
      list(REMOVE_ITEM opts ${common})
    endif()
    # Warning switches change no code.
    list(FILTER opts EXCLUDE REGEX "-W[a-z]")
    if(NOT opts STREQUAL expected)
      continue()
    endif()
    get_target_property(libs ${t} LINK_LIBRARIES)
    if(libs AND "PkgConfig::SDL2" IN_LIST libs)
      continue()
    endif()
    get_target_property(srcs ${t} SOURCES)
    list(FILTER srcs INCLUDE REGEX "\\.(cpp|cc|cxx)$")
    if(srcs)
      target_precompile_headers(${t} REUSE_FROM orb_pch_${kind})
      # The header is an output of its host: build the host first, or the
      # compiles would read the header's text instead, in silence.
      add_dependencies(${t} orb_pch_${kind})
    endif()
  endforeach()
endfunction()
