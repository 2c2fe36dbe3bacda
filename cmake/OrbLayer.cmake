# orb_layer(<target> [LIBS <targets...>])
# Makes the static library of one layer and adds every direct subfolder of the
# current folder that has a CMakeLists.txt; those add their sources with
#   target_sources(<target> PRIVATE File.cpp ...)
# so a new folder never has to touch its parent's list.
#
# Layers hold classes that register themselves by name at start-up (created by
# name, reflected on by field name). A plain static archive would let the
# linker drop every object file that nothing names, registration and all, so a
# layer is always linked whole: link layers only through orb_link (or the LIBS
# of orb_layer and orb_test, which use it). Linking one directly is an error
# that CMake reports when it generates the build.
function(orb_layer target)
  cmake_parse_arguments(L "" "" "LIBS" ${ARGN})
  add_library(${target} STATIC)
  set_property(GLOBAL APPEND PROPERTY ORB_LAYERS ${target})
  # Platform layers see platform/ alone ("runtime/...", "hostkit/..."); the
  # engine and the game see the project root as well ("orb/...", "game/...").
  # So nothing under platform/ can even find a header of orb/ or game/.
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR}/platform)
  file(RELATIVE_PATH _orb_rel ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  if(NOT _orb_rel MATCHES "^platform(/|$)")
    target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
  endif()
  orb_link(${target} PUBLIC ${L_LIBS})
  orb_add_subfolders(${CMAKE_CURRENT_SOURCE_DIR})
  get_target_property(srcs ${target} SOURCES)
  if(NOT srcs)
    # A layer without sources yet still links: give it an empty unit.
    file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/${target}_empty.cpp "")
    target_sources(${target} PRIVATE ${CMAKE_CURRENT_BINARY_DIR}/${target}_empty.cpp)
  endif()
endfunction()

# Adds every direct subfolder of <dir> that holds a CMakeLists.txt.
macro(orb_add_subfolders dir)
  file(GLOB _orb_children LIST_DIRECTORIES true "${dir}/*")
  list(SORT _orb_children)
  foreach(_orb_child IN LISTS _orb_children)
    if(IS_DIRECTORY "${_orb_child}" AND EXISTS "${_orb_child}/CMakeLists.txt")
      add_subdirectory("${_orb_child}")
    endif()
  endforeach()
endmacro()

# orb_link(<target> [PUBLIC|PRIVATE|INTERFACE] <libs...>)
# target_link_libraries, with every layer library linked whole (see orb_layer).
function(orb_link target)
  set(scope PRIVATE)
  set(items "")
  get_property(layers GLOBAL PROPERTY ORB_LAYERS)
  foreach(lib IN LISTS ARGN)
    if(lib STREQUAL "PUBLIC" OR lib STREQUAL "PRIVATE" OR lib STREQUAL "INTERFACE")
      set(scope ${lib})
    elseif(lib IN_LIST layers)
      list(APPEND items "$<LINK_LIBRARY:WHOLE_ARCHIVE,${lib}>")
    else()
      list(APPEND items ${lib})
    endif()
  endforeach()
  target_link_libraries(${target} ${scope} ${items})
endfunction()
