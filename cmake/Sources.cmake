# slicer_collect_sources(<var> <folder>...): every .cpp directly inside the given
# source folders (not recursive), so new files join the build without list edits.
function(slicer_collect_sources out)
  set(result)
  foreach(dir ${ARGN})
    file(GLOB found CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp)
    list(APPEND result ${found})
  endforeach()
  set(${out} ${result} PARENT_SCOPE)
endfunction()

# slicer_apply_unity_skip(): keeps out of the unity batches the sources whose file-local
# names (anonymous namespaces, static functions) another source of the same target also
# defines; scripts/unity-clashes.py finds them at every configure. A clash it misses shows
# as "redefinition of '{anonymous}::...'": rename the helper, or set
# SKIP_UNITY_BUILD_INCLUSION on the file named in the error.
function(slicer_apply_unity_skip)
  if(NOT CMAKE_UNITY_BUILD)
    return()
  endif()
  execute_process(COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/scripts/unity-clashes.py --skip
                  OUTPUT_VARIABLE clashing OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "scripts/unity-clashes.py failed; configure with -DSLICER_UNITY_BUILD=OFF")
  endif()
  set(files)
  foreach(file ${clashing})
    list(APPEND files ${CMAKE_SOURCE_DIR}/${file})
  endforeach()
  get_directory_property(subdirs DIRECTORY ${CMAKE_SOURCE_DIR} SUBDIRECTORIES)
  if(files)
    set_source_files_properties(${files} DIRECTORY ${CMAKE_SOURCE_DIR} ${subdirs}
                                PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
  endif()
endfunction()
