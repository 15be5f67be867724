# What `cmake --install` puts under the prefix, and the Debian package `cpack -G DEB` makes
# of it. The program finds its resources in <prefix>/share/quintrel3d beside <prefix>/bin
# (app/ResourcePaths.h), so the two folder names are fixed here.
set(SLICER_INSTALL_DATA share/quintrel3d)

install(TARGETS quintrel3d RUNTIME DESTINATION bin)
# The seed databases: read by the program, copied once into the user's data folder.
install(FILES ${SLICER_SEED_DIR}/Core.db ${SLICER_SEED_DIR}/TemplateDB.db DESTINATION ${SLICER_INSTALL_DATA}/seed)
install(FILES ${CMAKE_BINARY_DIR}/plugins.cfg ${CMAKE_BINARY_DIR}/install/resources.cfg
              ${CMAKE_BINARY_DIR}/bluehigh.ttf
        DESTINATION ${SLICER_INSTALL_DATA})
install(DIRECTORY ${CMAKE_SOURCE_DIR}/resources/media/ DESTINATION ${SLICER_INSTALL_DATA}/media)
foreach(folder gizmo translationGizmo rotationGizmo scalingGizmo extruder)
  install(DIRECTORY ${CMAKE_SOURCE_DIR}/resources/handles/${folder}/ DESTINATION ${SLICER_INSTALL_DATA}/${folder}
          FILES_MATCHING PATTERN "*.stl")
endforeach()
file(GLOB SLICER_TRANSLATIONS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/resources/translations/*.qm)
if(SLICER_TRANSLATIONS)
  install(FILES ${SLICER_TRANSLATIONS} DESTINATION ${SLICER_INSTALL_DATA}/translations)
endif()

# The desktop entry and the program's icon (the window's own, as cmake/Icons.cmake chose it).
install(FILES ${CMAKE_SOURCE_DIR}/packaging/quintrel3d.desktop DESTINATION share/applications)
set(SLICER_APP_ICON ${CMAKE_BINARY_DIR}/icons/files/Logo3.png)
slicer_icon_size(SLICER_APP_ICON_SIZE ${SLICER_APP_ICON})
install(FILES ${SLICER_APP_ICON} RENAME quintrel3d.png
        DESTINATION share/icons/hicolor/${SLICER_APP_ICON_SIZE}x${SLICER_APP_ICON_SIZE}/apps)

# cpack -G DEB (in the build folder): quintrel3d_<version>_<arch>.deb, installing under /usr.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quintrel3d)
set(CPACK_PACKAGE_VERSION 1.1.0)
set(CPACK_PACKAGE_VENDOR "Quintrel3D")
# no address of the maker is known: a reserved domain, never reachable
set(CPACK_PACKAGE_CONTACT "Quintrel3D <packages@quintrel3d.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Slicer for fused-filament 3D printers")
set(CPACK_PACKAGE_DESCRIPTION
    "Imports triangle meshes (STL, OBJ, glTF), places them on a build plate, slices them into layers, toolpaths and G-code and previews the result.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
# The shared libraries the program links are named by dpkg-shlibdeps; what it loads by name
# at run time is named here: Qt's SQLite driver (OGRE's plug-ins come with libOgreMain's package).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt5sql5-sqlite")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libgl1-mesa-dri")
include(CPack)
