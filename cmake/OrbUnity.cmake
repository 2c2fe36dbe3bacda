# ORB_UNITY: each target's C++ sources compiled in groups of up to
# ORB_UNITY_BATCH files, one translation unit per group (CMake's unity build),
# so the inline code and the templates that the files of a library or a test
# program share are compiled once per group instead of once per file.
#
# A group is one unit, so what a file keeps to itself at file scope (in an
# unnamed namespace, as static, a using-declaration or a macro) is seen by the
# files after it in the group: two helpers of one name would become two
# overloads, and a call could quietly pick the other file's. So a program must
# mean the same grouped and alone, and every make test-all shows it does: the
# release build (make test) compiles the groups, the sanitizer build (make
# test-sanitize) compiles every file on its own (-DORB_UNITY=OFF), and both
# run the whole suite. CI runs both.
#
# The groups are not cut blindly, so that a grouped build compiles at all:
# tools/unity/file_locals.py reads every source when CMake configures the
# folder and puts a file only in a group where no file before it keeps a
# name to itself that the file names too (nor the other way round);
# tools/check-unity.sh (part of make test) checks the groups CMake wrote
# against the sources as they are now, so a helper added since the folder
# was configured is named (configure the folder again: cmake -S . -B build).
#
# ORB_UNITY=OFF compiles every file on its own (quicker to rebuild one edited
# file).
option(ORB_UNITY "Compile each target's C++ sources in unity groups" ON)
set(ORB_UNITY_BATCH 32 CACHE STRING "Most source files in one unity group")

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
