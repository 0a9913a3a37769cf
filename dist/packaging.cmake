# Installation and the Debian package.
#
# The demonstration looks up every data file in its own directory, so the
# executable and its data stay together in a private folder under lib/, and
# bin/ gets a symbolic link to it: the program resolves the link to find its
# folder.

set(ORLIMO_INSTALL_APPDIR "lib/orlimo-demo")

install(TARGETS orlimo-demo RUNTIME DESTINATION ${ORLIMO_INSTALL_APPDIR})

# The pictures come from the generator's own list, so that a missing one
# fails the install instead of leaving an option without its screen.
set(ORLIMO_INSTALL_PICTURES)
if(EXISTS ${PROJECT_SOURCE_DIR}/demo/screens/CMakeLists.txt)
    get_directory_property(ORLIMO_INSTALL_PICTURES
        DIRECTORY ${PROJECT_SOURCE_DIR}/demo/screens DEFINITION ORLIMO_SCREEN_PICTURES)
endif()
if(NOT ORLIMO_INSTALL_PICTURES)
    message(WARNING "The option screen pictures are not known; they will not be installed.")
endif()
install(FILES ${ORLIMO_OUTPUT_DIR}/CAPTXT.DAT ${ORLIMO_INSTALL_PICTURES}
        DESTINATION ${ORLIMO_INSTALL_APPDIR})
install(FILES ${ORLIMO_OUTPUT_DIR}/ORDEMO.DAT DESTINATION ${ORLIMO_INSTALL_APPDIR} OPTIONAL)

# A relative link, made here and installed as a link, keeps working under
# any prefix and any DESTDIR.
set(ORLIMO_LAUNCHER_TARGET "${CMAKE_INSTALL_PREFIX}/${ORLIMO_INSTALL_APPDIR}/orlimo-demo")
cmake_path(RELATIVE_PATH ORLIMO_LAUNCHER_TARGET BASE_DIRECTORY ${CMAKE_INSTALL_FULL_BINDIR})
file(MAKE_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/dist)
file(CREATE_LINK ${ORLIMO_LAUNCHER_TARGET} ${CMAKE_CURRENT_BINARY_DIR}/dist/orlimo-demo SYMBOLIC)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/dist/orlimo-demo DESTINATION ${CMAKE_INSTALL_BINDIR})

install(FILES ${CMAKE_CURRENT_LIST_DIR}/linux/orlimo-demo.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/linux/org.example.orlimo_demo.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
foreach(size 48 128)
    install(FILES ${PROJECT_SOURCE_DIR}/src/assets/orlimo-${size}.png
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
            RENAME orlimo-demo.png)
endforeach()

# The copyright, the changelog and the manual pages, compressed as Debian
# wants them: gzip -9n stores no name or time, so a rebuild gives the same
# bytes. A package built from this tree is native, so its Debian changelog is
# changelog.gz.
find_program(ORLIMO_GZIP gzip REQUIRED)
set(ORLIMO_COMPRESSED_DOCS)
function(orlimo_compressed_doc source output destination)
    set(target ${CMAKE_CURRENT_BINARY_DIR}/dist/${output})
    add_custom_command(OUTPUT ${target}
        COMMAND sh -c "\"$0\" -9nc \"$1\" > \"$2\"" ${ORLIMO_GZIP} ${source} ${target}
        DEPENDS ${source}
        VERBATIM)
    set(ORLIMO_COMPRESSED_DOCS ${ORLIMO_COMPRESSED_DOCS} ${target} PARENT_SCOPE)
    install(FILES ${target} DESTINATION ${destination})
endfunction()

install(FILES ${CMAKE_CURRENT_LIST_DIR}/debian/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})
orlimo_compressed_doc(${CMAKE_CURRENT_LIST_DIR}/debian/changelog changelog.gz ${CMAKE_INSTALL_DOCDIR})
file(GLOB ORLIMO_MAN_PAGES CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/man/*.1)
foreach(page IN LISTS ORLIMO_MAN_PAGES)
    get_filename_component(name ${page} NAME)
    orlimo_compressed_doc(${page} ${name}.gz ${CMAKE_INSTALL_MANDIR}/man1)
endforeach()
add_custom_target(orlimo-compressed-docs ALL DEPENDS ${ORLIMO_COMPRESSED_DOCS})

# ---- Debian package (cpack in the build folder) ------------------------------

set(ORLIMO_PACKAGE_MAINTAINER "ORLIMO demonstration <orlimo-demo@example.org>"
    CACHE STRING "Maintainer named in the Debian package")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME orlimo-demo)
set(CPACK_PACKAGE_CONTACT "${ORLIMO_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "A guided tour of ORLIMO: the product's main window and menus and, for each
menu option, a picture of its screen with timed captions that explain it.
Also contains orlimo-check-script, which checks a caption script.")
# The Qt libraries come from dpkg-shlibdeps; Debian's Qt GUI package also
# carries the X11 platform plugin and the image format plugins. The fonts are
# the ones the program asks for by name: Liberation, then DejaVu.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation, fonts-dejavu-core")
# Only orlimo-demo --record needs the encoder, and says so when it is missing;
# only --narrate needs a speech engine, a plugin no library link names.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "ffmpeg, qt6-speech-speechd-plugin")
include(CPack)

if(BUILD_TESTING)
    # Installs into a scratch folder and validates what a desktop reads.
    add_test(NAME package.install-tree
             COMMAND ${PROJECT_SOURCE_DIR}/scripts/test-install ${CMAKE_BINARY_DIR} ${PROJECT_VERSION})
    set_tests_properties(package.install-tree PROPERTIES SKIP_RETURN_CODE 77)

    # Builds the package and checks it with lintian; then installs it on this
    # machine, starts it on a virtual display and removes it again: that part
    # needs root or sudo, and runs alone.
    add_test(NAME package.install-run-remove
             COMMAND ${PROJECT_SOURCE_DIR}/scripts/test-package ${CMAKE_BINARY_DIR} ${CMAKE_CPACK_COMMAND})
    set_tests_properties(package.install-run-remove PROPERTIES
        RUN_SERIAL ON SKIP_RETURN_CODE 77 TIMEOUT 180)
endif()
