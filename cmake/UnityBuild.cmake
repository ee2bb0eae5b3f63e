# Unity build: groups of a target's files compile as one file each, so that the standard
# library, Qt and GoogleTest headers (nearly all of what a file compiles) are read once for
# the group instead of once for every file.
#
# The groups are listed in cmake/UnityGroups.cmake, each of files known to compile together
# (scripts/unity-groups checks and writes them). A file in no group compiles on its own, as
# a new file does until the list is written again. A group's files see each other's file-level
# names: when a change gives two files of a group the same name in their unnamed namespaces,
# the compiler reports a redefinition in the group's file build/unity/<target>/<n>.cpp; rename
# one of them (or share one definition), or run scripts/unity-groups again.
option(PELORIND_UNITY "Compile the groups of files in cmake/UnityGroups.cmake as one" ON)
# The groups were checked with GCC; the fuzzers' compiler (clang) compiles file by file.
if(PELORIND_FUZZ)
  set(PELORIND_UNITY OFF)
endif()

# Records a group of files (paths from the source tree's root) of a target.
function(pelorind_unity_group target)
  # One entry for each group, its files joined by ",".
  list(JOIN ARGN "," joined)
  set_property(GLOBAL APPEND PROPERTY PELORIND_UNITY_GROUPS_${target} "${joined}")
endfunction()

include(UnityGroups OPTIONAL)

# Compiles the target's groups as one file each; the group's files stay in the target as
# headers, so that a change to one of them compiles its group again. Further arguments
# name targets whose groups count too (a library split off another keeps the groups
# written before the split until they are written again).
function(pelorind_unity target)
  if(NOT PELORIND_UNITY)
    return()
  endif()
  set(groups "")
  foreach(listed IN ITEMS ${target} ${ARGN})
    get_property(listed_groups GLOBAL PROPERTY PELORIND_UNITY_GROUPS_${listed})
    list(APPEND groups ${listed_groups})
  endforeach()
  if(NOT groups)
    return()
  endif()
  get_target_property(sources ${target} SOURCES)
  get_target_property(source_dir ${target} SOURCE_DIR)
  set(present "")
  foreach(source IN LISTS sources)
    cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${source_dir} NORMALIZE OUTPUT_VARIABLE path)
    list(APPEND present ${path})
  endforeach()
  set(folder ${CMAKE_BINARY_DIR}/unity/${target})
  set(index 0)
  foreach(group IN LISTS groups)
    string(REPLACE "," ";" members "${group}")
    # Only the files the target still has: a file moved or removed leaves its group.
    set(found "")
    foreach(member IN LISTS members)
      set(path ${PROJECT_SOURCE_DIR}/${member})
      if(path IN_LIST present)
        list(APPEND found ${path})
      endif()
    endforeach()
    list(LENGTH found count)
    if(count LESS 2)
      continue()
    endif()
    # Included by paths relative to the group's file, so that its text (and a compiler
    # cache's key) is the same in every clone with the build folder at the same place.
    set(text "// Compiles these files as one (cmake/UnityBuild.cmake).\n")
    foreach(path IN LISTS found)
      file(RELATIVE_PATH relative ${folder} ${path})
      string(APPEND text "#include \"${relative}\"\n")
    endforeach()
    set(unity_file ${folder}/${index}.cpp)
    file(CONFIGURE OUTPUT ${unity_file} CONTENT "${text}" @ONLY)
    # GCC takes every file but the first for a header, and warns when a class there derives
    # from one in an unnamed namespace (as test fixtures do): right for a header, which
    # several files include, but not for these files, compiled once.
    set_source_files_properties(${unity_file} TARGET_DIRECTORY ${target} PROPERTIES
      COMPILE_OPTIONS "$<$<CXX_COMPILER_ID:GNU>:-Wno-subobject-linkage>")
    set_source_files_properties(${found} TARGET_DIRECTORY ${target}
                                PROPERTIES HEADER_FILE_ONLY ON)
    target_sources(${target} PRIVATE ${unity_file})
    math(EXPR index "${index} + 1")
  endforeach()
endfunction()
