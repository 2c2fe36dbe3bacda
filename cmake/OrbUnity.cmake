# ORB_UNITY: each target's C++ sources compiled in groups of up to
# ORB_UNITY_BATCH files, one translation unit per group (CMake's unity build),
# so the headers every file of a library or a test program includes (the
# engine's, the standard library's, GoogleTest's) are read and their inline
# code compiled once per group instead of once per file.
#
# A group is one unit, so what a file keeps to itself at file scope (in an
# unnamed namespace, as static, a using-declaration or a macro) is seen by the
# files after it in the group: two helpers of one name would become two
# overloads, and a call could quietly pick the other file's. So the groups are
# not cut blindly: tools/unity/file_locals.py reads every source and puts a
# file only in a group where no file before it keeps a name to itself that
# the file names too (nor the other way round). It runs at every configure
# (make configure, make test), so a new file or a new helper is grouped
# without anyone's help; tools/check-unity.sh (part of make test) checks the
# groups CMake wrote against the sources as they are now.
#
# ORB_UNITY=OFF compiles every file on its own (quicker to rebuild one edited
# file; CI builds with the groups).
option(ORB_UNITY "Compile each target's C++ sources in unity groups" ON)
set(ORB_UNITY_BATCH 16 CACHE STRING "Most source files in one unity group")

# Called once, after every folder is added.
function(orb_unity_groups)
  if(NOT ORB_UNITY)
    return()
  endif()
  find_program(ORB_PYTHON3 python3 REQUIRED)
  orb_targets_below(targets ${PROJECT_SOURCE_DIR})
  set(listing "")
  foreach(t IN LISTS targets)
    get_target_property(type ${t} TYPE)
    if(NOT type MATCHES "^(EXECUTABLE|STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY)$")
      continue()
    endif()
    get_target_property(srcs ${t} SOURCES)
    get_target_property(dir ${t} SOURCE_DIR)
    foreach(src IN LISTS srcs)
      if(src MATCHES "\\$<" OR NOT src MATCHES "\\.(cpp|cc|cxx)$")
        continue()
      endif()
      if(NOT IS_ABSOLUTE "${src}")
        set(src "${dir}/${src}")
      endif()
      if(EXISTS "${src}")
        string(APPEND listing "${t}\t${dir}\t${src}\n")
      endif()
    endforeach()
  endforeach()
  set(in "${CMAKE_BINARY_DIR}/unity/sources.txt")
  set(plan "${CMAKE_BINARY_DIR}/unity/groups.txt")
  file(WRITE "${in}" "${listing}")
  execute_process(
    COMMAND ${ORB_PYTHON3} ${PROJECT_SOURCE_DIR}/tools/unity/file_locals.py --plan ${ORB_UNITY_BATCH} ${in} ${plan}
    RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "tools/unity/file_locals.py could not group the sources")
  endif()
  file(STRINGS "${plan}" lines)
  set(grouped "")
  foreach(line IN LISTS lines)
    string(REPLACE "\t" ";" fields "${line}")
    list(GET fields 0 t)
    list(GET fields 1 src)
    list(GET fields 2 group)
    set_source_files_properties("${src}" TARGET_DIRECTORY ${t} PROPERTIES UNITY_GROUP ${group})
    list(APPEND grouped ${t})
  endforeach()
  list(REMOVE_DUPLICATES grouped)
  foreach(t IN LISTS grouped)
    set_target_properties(${t} PROPERTIES UNITY_BUILD ON UNITY_BUILD_MODE GROUP)
    # gcc warns of a class whose member or base has a type of an unnamed
    # namespace unless the class is in the main file: meant for headers, it
    # fires for every such class of a grouped file, which a unity file
    # includes.
    target_compile_options(${t} PRIVATE $<$<COMPILE_LANG_AND_ID:CXX,GNU>:-Wno-subobject-linkage>)
  endforeach()
endfunction()
