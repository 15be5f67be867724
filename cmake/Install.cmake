# What `cmake --install` puts under the prefix, and the Debian package `cpack -G DEB` makes
# of it. The program finds its resources in <prefix>/share/quintrel3d beside <prefix>/bin
# (app/ResourcePaths.h), so the two folder names are fixed here.
set(SLICER_INSTALL_DATA share/quintrel3d)

install(TARGETS quintrel3d RUNTIME DESTINATION bin)
# The whole relocation table read-only once loaded, as Debian's hardening asks; and, when
# stripped (cpack), the compilers' notes out too, as Debian's own packaging tools do.
target_link_options(quintrel3d PRIVATE -Wl,-z,relro,-z,now)
install(CODE "if(CMAKE_INSTALL_DO_STRIP)
  execute_process(COMMAND \"${CMAKE_STRIP}\" --remove-section=.comment --remove-section=.note
                          \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/bin/quintrel3d\")
endif()")
# The seed databases: read by the program, copied once into the user's data folder.
install(FILES ${SLICER_SEED_DIR}/Core.db ${SLICER_SEED_DIR}/TemplateDB.db DESTINATION ${SLICER_INSTALL_DATA})
install(FILES ${CMAKE_BINARY_DIR}/plugins.cfg ${CMAKE_BINARY_DIR}/install/resources.cfg
        DESTINATION ${SLICER_INSTALL_DATA})
# The overlay font is a link to the system's (fonts-dejavu-core), not a copy of it: relative
# under a prefix in /usr (so /usr/share/quintrel3d/bluehigh.ttf -> ../fonts/...), else absolute.
set(SLICER_OVERLAY_FONT /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf)
install(CODE "set(font ${SLICER_OVERLAY_FONT})
set(folder \"\${CMAKE_INSTALL_PREFIX}/${SLICER_INSTALL_DATA}\")
if(CMAKE_INSTALL_PREFIX MATCHES \"^/usr(/|\$)\")
  file(RELATIVE_PATH font \"\${folder}\" \"\${font}\")
endif()
message(STATUS \"Installing: \$ENV{DESTDIR}\${folder}/bluehigh.ttf -> \${font}\")
file(MAKE_DIRECTORY \"\$ENV{DESTDIR}\${folder}\")
file(CREATE_LINK \"\${font}\" \"\$ENV{DESTDIR}\${folder}/bluehigh.ttf\" SYMBOLIC)")
install(DIRECTORY ${CMAKE_SOURCE_DIR}/resources/media/ DESTINATION ${SLICER_INSTALL_DATA}/media)
foreach(folder gizmo translationGizmo rotationGizmo scalingGizmo extruder)
  install(DIRECTORY ${CMAKE_SOURCE_DIR}/resources/handles/${folder}/ DESTINATION ${SLICER_INSTALL_DATA}/${folder}
          FILES_MATCHING PATTERN "*.stl")
endforeach()
file(GLOB SLICER_TRANSLATIONS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/resources/translations/*.qm)
if(SLICER_TRANSLATIONS)
  install(FILES ${SLICER_TRANSLATIONS} DESTINATION ${SLICER_INSTALL_DATA}/translations)
endif()

# The desktop entry and the program's icon at the sizes desktops ask for: the theme's picture
# of the window's icon (resources/icon-theme-map.txt) where the theme has that size, else
# made by iconsize from the nearest size it has (or from the lettered square when the theme
# lacks the icon); and the theme's scalable picture where it has one.
install(FILES ${CMAKE_SOURCE_DIR}/packaging/quintrel3d.desktop DESTINATION share/applications)
add_executable(iconsize app/tools/IconSize.cpp)
target_link_libraries(iconsize PRIVATE Qt5::Gui)
target_compile_options(iconsize PRIVATE -Wall -Wextra)
set(SLICER_APP_ICON_NAME ${icon_theme_name_Logo3_png})
set(app_icon_dir ${CMAKE_BINARY_DIR}/app-icon)
set(app_icon_files)
foreach(size 16 22 24 32 48 64 128 256)
  set(source "")
  if(SLICER_APP_ICON_NAME)
    slicer_theme_icon(source ${SLICER_APP_ICON_NAME} ${size})
  endif()
  if(NOT source)
    set(source ${CMAKE_SOURCE_DIR}/resources/icons/Logo3.png)
  endif()
  slicer_icon_size(source_size ${source})
  set(icon ${app_icon_dir}/${size}x${size}/quintrel3d.png)
  if(source_size EQUAL size)
    configure_file(${source} ${icon} COPYONLY)
  else()
    add_custom_command(OUTPUT ${icon}
                       COMMAND ${CMAKE_COMMAND} -E make_directory ${app_icon_dir}/${size}x${size}
                       COMMAND iconsize ${source} ${size} ${icon}
                       DEPENDS iconsize ${source}
                       COMMENT "The program's icon at ${size}x${size}"
                       VERBATIM)
  endif()
  list(APPEND app_icon_files ${icon})
  install(FILES ${icon} DESTINATION share/icons/hicolor/${size}x${size}/apps)
endforeach()
set(app_icon_svg "")
if(SLICER_APP_ICON_NAME)
  file(GLOB app_icon_svg ${SLICER_ICON_THEME_DIR}/scalable/*/${SLICER_APP_ICON_NAME}.svg
                         ${SLICER_ICON_THEME_DIR}/scalable/*/${SLICER_APP_ICON_NAME}.svgz)
endif()
if(app_icon_svg)
  list(GET app_icon_svg 0 app_icon_svg)
  get_filename_component(svg_suffix ${app_icon_svg} EXT)
  install(FILES ${app_icon_svg} RENAME quintrel3d${svg_suffix} DESTINATION share/icons/hicolor/scalable/apps)
else()
  message(STATUS "Icons: the theme has no scalable ${SLICER_APP_ICON_NAME}: the program's icon is installed "
                 "in PNG only")
endif()

# The package's documents, where Debian keeps them: the copyright file, the changelogs
# (the program's as changelog.gz, the package's as changelog.Debian.gz) and the manual
# page, compressed with gzip -9n (no name, no time stamp: the same bytes in every build).
# Lintian's overrides name the tags that do not apply to this package, each with why.
set(SLICER_VERSION 1.1.0)
set(SLICER_PACKAGE_RELEASE 1)
set(SLICER_PACKAGE_VERSION ${SLICER_VERSION}-${SLICER_PACKAGE_RELEASE})
# The maintainer: whoever builds the package, as Debian's tools take them (DEBFULLNAME and
# DEBEMAIL), else the source tree's git identity, else the login on this machine.
if(DEFINED ENV{DEBEMAIL} AND DEFINED ENV{DEBFULLNAME})
  set(maintainer "$ENV{DEBFULLNAME} <$ENV{DEBEMAIL}>")
else()
  find_package(Git QUIET)
  set(git_name "")
  set(git_email "")
  if(GIT_FOUND)
    execute_process(COMMAND ${GIT_EXECUTABLE} config user.name WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}
                    OUTPUT_VARIABLE git_name OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    execute_process(COMMAND ${GIT_EXECUTABLE} config user.email WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}
                    OUTPUT_VARIABLE git_email OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  endif()
  if(git_name AND git_email)
    set(maintainer "${git_name} <${git_email}>")
  else()
    execute_process(COMMAND id -un OUTPUT_VARIABLE login OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    cmake_host_system_information(RESULT host QUERY FQDN)
    set(maintainer "${login} <${login}@${host}>")
  endif()
endif()
set(SLICER_PACKAGE_MAINTAINER "${maintainer}" CACHE STRING
    "The Debian package's maintainer, \"Name <address>\" (by default DEBFULLNAME <DEBEMAIL>, else git's user)")
if(NOT SLICER_PACKAGE_MAINTAINER MATCHES "^[^<>]+ <[^<>@ ]+@[^<>@ ]+>$")
  message(WARNING "SLICER_PACKAGE_MAINTAINER: '${SLICER_PACKAGE_MAINTAINER}' is not \"Name <address>\"")
endif()
message(STATUS "Package maintainer: ${SLICER_PACKAGE_MAINTAINER} (-DSLICER_PACKAGE_MAINTAINER=... names another)")

set(doc_dir ${CMAKE_BINARY_DIR}/packaging)
configure_file(${CMAKE_SOURCE_DIR}/packaging/changelog.Debian.in ${doc_dir}/changelog.Debian.in @ONLY)
set(doc_files)
foreach(pair changelog=changelog changelog.Debian.in=changelog.Debian quintrel3d.1=quintrel3d.1)
  string(REPLACE "=" ";" pair ${pair})
  list(GET pair 0 source)
  list(GET pair 1 name)
  if(source STREQUAL "changelog.Debian.in")
    set(source ${doc_dir}/${source})
  else()
    set(source ${CMAKE_SOURCE_DIR}/packaging/${source})
  endif()
  add_custom_command(OUTPUT ${doc_dir}/${name}.gz
                     COMMAND ${CMAKE_COMMAND} -E copy ${source} ${doc_dir}/${name}
                     COMMAND gzip -9nf ${doc_dir}/${name}
                     DEPENDS ${source}
                     COMMENT "Compressing ${name}"
                     VERBATIM)
  list(APPEND doc_files ${doc_dir}/${name}.gz)
endforeach()
add_custom_target(package_files ALL DEPENDS ${doc_files} ${app_icon_files})
install(FILES ${CMAKE_SOURCE_DIR}/packaging/copyright ${doc_dir}/changelog.gz ${doc_dir}/changelog.Debian.gz
        DESTINATION share/doc/quintrel3d)
install(FILES ${doc_dir}/quintrel3d.1.gz DESTINATION share/man/man1)
# (messages of the libraries linked from static archives are in the program only then)
set(SLICER_LINTIAN_ARCHIVE_OVERRIDES "")
if(SLICER_GOMP_ARCHIVE)
  string(APPEND SLICER_LINTIAN_ARCHIVE_OVERRIDES
         "# A message of GCC's OpenMP runtime, linked from its static archive: not this program's text.\n"
         "quintrel3d: spelling-error-in-binary enviroment environment [usr/bin/quintrel3d]\n")
endif()
if(SLICER_BOTAN_COPY)
  string(APPEND SLICER_LINTIAN_ARCHIVE_OVERRIDES
         "# A message of Botan, linked from its static archive: not this program's text.\n"
         "quintrel3d: spelling-error-in-binary initalized initialized [usr/bin/quintrel3d]\n")
endif()
configure_file(${CMAKE_SOURCE_DIR}/packaging/lintian-overrides.in ${doc_dir}/lintian-overrides @ONLY)
install(FILES ${doc_dir}/lintian-overrides RENAME quintrel3d DESTINATION share/lintian/overrides)

# cpack -G DEB (in the build folder): quintrel3d_<version>_<arch>.deb, installing under /usr.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quintrel3d)
set(CPACK_PACKAGE_VERSION ${SLICER_VERSION})
set(CPACK_DEBIAN_PACKAGE_RELEASE ${SLICER_PACKAGE_RELEASE})
set(CPACK_PACKAGE_VENDOR "Quintrel3D")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${SLICER_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_CONTACT "${SLICER_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "slicer for fused-filament 3D printers")
# one line of the control file each: within 80 columns with the leading blank
set(CPACK_PACKAGE_DESCRIPTION
    "Quintrel3D Slicer imports triangle meshes (STL, OBJ, glTF), places them on a
build plate, slices them with a printer and a profile into layers, toolpaths
and G-code in the RepRap, Makerbot, UltiGCode or Griffin dialect, and previews
the result. Printers, profiles and projects live in one SQLite database file
of the user's own.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
# The shared libraries the program links are named by dpkg-shlibdeps; what it loads by name
# at run time is named here: Qt's SQLite driver and the overlay font (OGRE's plug-ins come
# with libOgreMain's package).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt5sql5-sqlite, fonts-dejavu-core")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libgl1-mesa-dri")
include(CPack)
