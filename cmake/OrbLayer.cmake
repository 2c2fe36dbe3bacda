# orb_layer(<target> [LIBS <targets...>])
# Makes the static library of one layer and adds every direct subfolder of the
# current folder that has a CMakeLists.txt; those add their sources with
#   target_sources(<target> PRIVATE File.cpp ...)
# so a new folder never has to touch its parent's list.
#
# Layers hold classes that are found by name at run time (created by name,
# reflected on by field name). A static archive lets the linker drop every
# object file that nothing names, so each layer has a registration list that
# names every unit that registers (runtime/Registration.h), and the layer's
# usage requirements keep that list in every program: any target that links
# the layer, directly or through other targets, with target_link_libraries,
# links the list and through it every registration.
function(orb_layer target)
  cmake_parse_arguments(L "" "" "LIBS" ${ARGN})
  add_library(${target} STATIC)
  # Platform layers see platform/ alone ("runtime/...", "hostkit/..."); the
  # engine and the game see the project root as well ("orb/...", "game/...").
  # So nothing under platform/ can even find a header of orb/ or game/.
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR}/platform)
  file(RELATIVE_PATH _orb_rel ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  if(NOT _orb_rel MATCHES "^platform(/|$)")
    target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
  endif()
  target_link_libraries(${target} PUBLIC ${L_LIBS})
  target_link_options(${target} INTERFACE "LINKER:--undefined=runtime_registrations_${target}")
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
  file(GLOB _orb_children LIST_DIRECTORIES true CONFIGURE_DEPENDS "${dir}/*")
  list(SORT _orb_children)
  foreach(_orb_child IN LISTS _orb_children)
    if(IS_DIRECTORY "${_orb_child}" AND EXISTS "${_orb_child}/CMakeLists.txt")
      add_subdirectory("${_orb_child}")
    endif()
  endforeach()
endmacro()

# Sets <out> to the targets made in <dir> and in every folder below it.
function(orb_targets_below out dir)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub IN LISTS subdirs)
    orb_targets_below(more ${sub})
    list(APPEND targets ${more})
  endforeach()
  set(${out} ${targets} PARENT_SCOPE)
endfunction()
