# orb_test(<name> SOURCES <files...> LIBS <targets...> [DISPLAY] [ALONE])
# Builds one GoogleTest program and registers each of its tests with ctest.
# Without DISPLAY the tests run on SDL's dummy video driver; with it they use
# the X display that tools/run-tests.sh provides (Xvfb with Mesa's software GL).
# Sound always goes to OpenAL Soft's null output unless a test chooses otherwise.
# ALONE runs each test of the program with no other test beside it: for tests
# that read back what the X server shows, which another test's window opened
# over theirs on the shared display would cover.
# Every test program is a dependency of the target orb_tests (see
# orb_add_test_target), which builds the tests and nothing else.
find_package(GTest REQUIRED)
include(GoogleTest)

# The test environment (sound to OpenAL Soft's null output; SDL's dummy
# drivers unless DISPLAY) is set by the program itself before main, from
# tests/TestEnvironment.cpp: a list-valued ENVIRONMENT property does not
# survive gtest_discover_tests, which would keep only its first entry. It is
# compiled once for the programs without a display and once for those with
# one, not again for every program.
foreach(kind IN ITEMS headless display)
  add_library(orb_test_environment_${kind} OBJECT ${PROJECT_SOURCE_DIR}/tests/TestEnvironment.cpp)
  target_compile_definitions(orb_test_environment_${kind} PRIVATE ORB_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
endforeach()
target_compile_definitions(orb_test_environment_headless PRIVATE ORB_TEST_HEADLESS=1)

# The engine's hub starts before the first test of every program that links
# the engine (tests/support/HubStart.cpp, added by orb_add_test_target once
# every target exists); NO_HUB leaves it out, for tests of a program that
# has not started it.
add_library(orb_test_hub OBJECT ${PROJECT_SOURCE_DIR}/tests/support/HubStart.cpp)
target_link_libraries(orb_test_hub PRIVATE GTest::gtest orb)

# A test program's own files (fixtures, cases, assertions) are compiled at
# -O1 in an optimised build: the code under test is the libraries', built as
# the game is, and -O3 on the test files costs half as much again for
# nothing a test checks. In the sanitizer build they are compiled at -O0,
# where the libraries keep their -Og: the sanitizers report the same at any
# level, and the files compile in less time.
if(CMAKE_BUILD_TYPE MATCHES "^(Release|RelWithDebInfo)$")
  set(ORB_TEST_COMPILE_OPTIONS -O1)
elseif(ORB_SANITIZE)
  set(ORB_TEST_COMPILE_OPTIONS -O0)
else()
  set(ORB_TEST_COMPILE_OPTIONS "")
endif()

function(orb_test name)
  cmake_parse_arguments(T "DISPLAY;ALONE;NO_HUB" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} orb_test_support GTest::gtest GTest::gtest_main GTest::gmock Threads::Threads)
  # Tests reach every folder of the project ("tests/support/...", "orb/...").
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  target_compile_definitions(${name} PRIVATE ORB_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  orb_sanitizer_options(${name})
  target_compile_options(${name} PRIVATE ${ORB_TEST_COMPILE_OPTIONS})
  set_property(GLOBAL APPEND PROPERTY ORB_TEST_TARGETS ${name})
  set_property(TARGET ${name} PROPERTY ORB_TEST_NO_HUB ${T_NO_HUB})
  if(T_DISPLAY)
    set(kind display)
  else()
    set(kind headless)
    target_compile_definitions(${name} PRIVATE ORB_TEST_HEADLESS=1)
  endif()
  target_link_libraries(${name} PRIVATE orb_test_environment_${kind})
  set(serial FALSE)
  if(T_ALONE)
    set(serial TRUE)
  endif()
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
    PROPERTIES TIMEOUT 120 RUN_SERIAL ${serial})
endfunction()

# Sets result to TRUE when target links wanted, directly or through the
# libraries it links.
function(_orb_links_to result target wanted)
  set(queue ${target})
  set(seen "")
  while(queue)
    list(POP_FRONT queue t)
    string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" t "${t}")
    if(t STREQUAL wanted)
      set(${result} TRUE PARENT_SCOPE)
      return()
    endif()
    if(NOT TARGET ${t} OR t IN_LIST seen)
      continue()
    endif()
    list(APPEND seen ${t})
    get_target_property(type ${t} TYPE)
    if(NOT type STREQUAL "INTERFACE_LIBRARY")
      get_target_property(libs ${t} LINK_LIBRARIES)
      if(libs)
        list(APPEND queue ${libs})
      endif()
    endif()
    get_target_property(libs ${t} INTERFACE_LINK_LIBRARIES)
    if(libs)
      list(APPEND queue ${libs})
    endif()
  endwhile()
  set(${result} FALSE PARENT_SCOPE)
endfunction()

# The target orb_tests: every program made by orb_test, and what they need,
# without the game, the benchmarks or the fuzz targets. Called once, after
# every folder is added; it also gives each program that links the engine the
# hub's start (above).
function(orb_add_test_target)
  get_property(tests GLOBAL PROPERTY ORB_TEST_TARGETS)
  foreach(test IN LISTS tests)
    get_target_property(no_hub ${test} ORB_TEST_NO_HUB)
    _orb_links_to(engine ${test} orb)
    if(engine AND NOT no_hub)
      target_link_libraries(${test} PRIVATE orb_test_hub)
    endif()
  endforeach()
  add_custom_target(orb_tests)
  add_dependencies(orb_tests ${tests})
endfunction()
