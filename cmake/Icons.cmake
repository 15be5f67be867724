# The pictures under ":/icons/": each resource's icon from the installed icon theme, as
# resources/icon-theme-map.txt names it, else the resource's lettered square from
# resources/icons/. Writes <build>/icons/icons.qrc with the chosen files beside it, compiles
# it with rcc into <build>/icons/qrc_icons.cpp and puts that in RESOURCE_FILES in place of
# resources/icons.qrc (which lists the lettered squares, for the form editor). The resource
# list is the folder of lettered squares: every name the program uses has one.
#
# The generated source holds no paths and no dates, so it is the same in every clone and
# the compiler cache serves them all: rcc's comments naming each file's absolute path are
# taken out (this file, run with -P, does that), and QT_RCC_SOURCE_DATE_OVERRIDE, set for
# rcc here whatever the caller's environment, fixes its time stamps.

if(CMAKE_SCRIPT_MODE_FILE)
  # cmake -DIN=<rcc output> -DOUT=<source> -P Icons.cmake
  file(READ ${IN} text)
  string(REGEX REPLACE "\n[ ]*// /[^\n]*" "" text "${text}")
  file(WRITE ${OUT} "${text}")
  return()
endif()

set(SLICER_ICON_THEME_DIR /usr/share/icons/oxygen/base CACHE PATH
    "Folder holding the icon theme's NxN/<context>/<name>.png files (oxygen-icon-theme)")

set(icon_map_file ${CMAKE_SOURCE_DIR}/resources/icon-theme-map.txt)
set(icon_fallback_dir ${CMAKE_SOURCE_DIR}/resources/icons)
set(icon_out_dir ${CMAKE_BINARY_DIR}/icons)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${icon_map_file})

# resource name -> theme icon name, as icon_theme_name_<C identifier of the resource name>
set(icon_mapped_resources)
file(STRINGS ${icon_map_file} icon_map_lines)
foreach(line IN LISTS icon_map_lines)
  if(line MATCHES "^[ \t]*(#|$)")
    continue()
  endif()
  if(NOT line MATCHES "^(.*[^ \t])[ \t]+([^ \t]+)[ \t]*$")
    message(FATAL_ERROR "${icon_map_file}: not a 'resource-name icon-name' line: ${line}")
  endif()
  string(MAKE_C_IDENTIFIER "${CMAKE_MATCH_1}" key)
  set(icon_theme_name_${key} "${CMAKE_MATCH_2}")
  list(APPEND icon_mapped_resources "${CMAKE_MATCH_1}")
endforeach()

# The theme's sizes, ascending (16x16, 22x22, ...).
set(icon_theme_sizes)
file(GLOB size_dirs LIST_DIRECTORIES true ${SLICER_ICON_THEME_DIR}/*x*)
foreach(dir IN LISTS size_dirs)
  get_filename_component(size_name ${dir} NAME)
  if(IS_DIRECTORY ${dir} AND size_name MATCHES "^([0-9]+)x[0-9]+$")
    list(APPEND icon_theme_sizes ${CMAKE_MATCH_1})
  endif()
endforeach()
list(SORT icon_theme_sizes COMPARE NATURAL)

# slicer_icon_size(<out> <file>): the width of a PNG file in pixels; 32 for other files.
function(slicer_icon_size out file)
  set(size 32)
  file(READ ${file} signature LIMIT 4 HEX)
  if(signature STREQUAL "89504e47")
    file(READ ${file} width OFFSET 16 LIMIT 4 HEX)
    math(EXPR size "0x${width}")
  endif()
  set(${out} ${size} PARENT_SCOPE)
endfunction()

# slicer_theme_icon(<out> <icon name> <size>): the theme's file of the icon at the size,
# else at the nearest larger size, else at the nearest smaller one; empty when it has none.
function(slicer_theme_icon out icon size)
  set(larger)
  set(smaller)
  foreach(s IN LISTS icon_theme_sizes)
    if(s GREATER_EQUAL size)
      list(APPEND larger ${s})
    else()
      list(PREPEND smaller ${s})
    endif()
  endforeach()
  foreach(s IN LISTS larger smaller)
    file(GLOB found ${SLICER_ICON_THEME_DIR}/${s}x${s}/*/${icon}.png)
    if(found)
      list(SORT found)
      list(GET found 0 first)
      set(${out} ${first} PARENT_SCOPE)
      return()
    endif()
  endforeach()
  set(${out} "" PARENT_SCOPE)
endfunction()

file(GLOB icon_fallbacks CONFIGURE_DEPENDS RELATIVE ${icon_fallback_dir} ${icon_fallback_dir}/*)
list(SORT icon_fallbacks)
set(icon_fell_back)
set(icon_qrc "<!DOCTYPE RCC><RCC version=\"1.0\">\n<qresource prefix=\"/icons\">\n")
foreach(name IN LISTS icon_fallbacks)
  string(MAKE_C_IDENTIFIER "${name}" key)
  set(source "")
  if(DEFINED icon_theme_name_${key})
    slicer_icon_size(size "${icon_fallback_dir}/${name}")
    slicer_theme_icon(source "${icon_theme_name_${key}}" ${size})
  endif()
  if(NOT source)
    set(source "${icon_fallback_dir}/${name}")
    list(APPEND icon_fell_back "${name}")
  endif()
  # A PNG under a ".jpg" name is fine: Qt reads the picture's own format.
  configure_file("${source}" "${icon_out_dir}/files/${name}" COPYONLY)
  string(APPEND icon_qrc "  <file alias=\"${name}\">files/${name}</file>\n")
endforeach()
string(APPEND icon_qrc "</qresource>\n</RCC>\n")

foreach(name IN LISTS icon_mapped_resources)
  if(NOT EXISTS "${icon_fallback_dir}/${name}")
    message(WARNING "${icon_map_file}: '${name}' is no icon of the program (none in resources/icons/). Ignored.")
  endif()
endforeach()

list(LENGTH icon_fallbacks icon_count)
if(icon_fell_back)
  list(LENGTH icon_fell_back fell_back_count)
  list(JOIN icon_fell_back ", " fell_back_names)
  message(WARNING "Icons: ${fell_back_count} of ${icon_count} have no picture in the icon theme "
                  "(${SLICER_ICON_THEME_DIR}; install oxygen-icon-theme) and keep their lettered "
                  "square: ${fell_back_names}")
else()
  message(STATUS "Icons: all ${icon_count} from the icon theme in ${SLICER_ICON_THEME_DIR}")
endif()

# Written only when it changes, so an unchanged configure rebuilds nothing.
file(CONFIGURE OUTPUT ${icon_out_dir}/icons.qrc CONTENT "${icon_qrc}" @ONLY)
set(icon_files ${icon_fallbacks})
list(TRANSFORM icon_files PREPEND ${icon_out_dir}/files/)
get_target_property(icon_rcc Qt5::rcc IMPORTED_LOCATION)
add_custom_command(
  OUTPUT ${icon_out_dir}/qrc_icons.cpp
  COMMAND ${CMAKE_COMMAND} -E env QT_RCC_SOURCE_DATE_OVERRIDE=1
          ${icon_rcc} --name icons --output ${icon_out_dir}/qrc_icons.rcc.cpp ${icon_out_dir}/icons.qrc
  COMMAND ${CMAKE_COMMAND} -DIN=${icon_out_dir}/qrc_icons.rcc.cpp -DOUT=${icon_out_dir}/qrc_icons.cpp
          -P ${CMAKE_CURRENT_LIST_FILE}
  DEPENDS ${icon_out_dir}/icons.qrc ${icon_files} ${CMAKE_CURRENT_LIST_FILE}
  COMMENT "Compiling the icons' resources"
  VERBATIM)
set_source_files_properties(${icon_out_dir}/qrc_icons.cpp PROPERTIES SKIP_AUTOGEN ON)

list(REMOVE_ITEM RESOURCE_FILES ${CMAKE_SOURCE_DIR}/resources/icons.qrc)
list(APPEND RESOURCE_FILES ${icon_out_dir}/qrc_icons.cpp)
