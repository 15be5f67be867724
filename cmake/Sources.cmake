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
