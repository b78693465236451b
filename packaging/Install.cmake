# Installing like a Linux game: `cmake --install` puts the program in bin, its resource pack in
# share/quillfire (the program finds it there, relative to itself), the desktop entry, the icon in
# the hicolor sizes, the AppStream metainfo and a man page written from --help. `make package`
# builds a .deb of it with CPack, its dependencies worked out from the libraries it links.
include(GNUInstallDirs)
set(QF_APP_ID io.github.quillfire.Quillfire)
set(QF_PACKAGING_DIR ${CMAKE_SOURCE_DIR}/packaging)

set(QF_HICOLOR_DIR ${CMAKE_BINARY_DIR}/hicolor)
set(QF_MAN_PAGE ${CMAKE_BINARY_DIR}/quillfire.6)
add_custom_command(
  OUTPUT ${QF_HICOLOR_DIR}/512x512/apps/quillfire.png
  COMMAND $<TARGET_FILE:assetgen> --hicolor-icons ${QF_HICOLOR_DIR} quillfire
  DEPENDS assetgen
  COMMENT "Drawing the desktop icons"
  VERBATIM)
add_custom_command(
  OUTPUT ${QF_MAN_PAGE}
  COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:quillfire> -DOUTPUT=${QF_MAN_PAGE}
          -P ${QF_PACKAGING_DIR}/ManPage.cmake
  DEPENDS quillfire ${QF_PACKAGING_DIR}/ManPage.cmake
  COMMENT "Writing the man page from --help"
  VERBATIM)
add_custom_target(install_extras ALL DEPENDS ${QF_HICOLOR_DIR}/512x512/apps/quillfire.png ${QF_MAN_PAGE})

install(TARGETS quillfire RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${QF_ASSET_DIR}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/quillfire)
install(FILES ${QF_PACKAGING_DIR}/${QF_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${QF_PACKAGING_DIR}/${QF_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(DIRECTORY ${QF_HICOLOR_DIR}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor)
install(FILES ${QF_MAN_PAGE} DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quillfire)
set(CPACK_PACKAGE_VERSION 1.0.0)
set(CPACK_PACKAGE_VENDOR "Quillfire")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "vertical space shooter flown with one finger")
set(CPACK_PACKAGE_CONTACT "Quillfire developers <quillfire@localhost>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
# dpkg-shlibdeps names the Debian packages of the shared libraries the program links.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The pack is mostly compressed pictures and sounds: quick compression is as good as a slow one.
set(CPACK_DEBIAN_COMPRESSION_TYPE gzip)
include(CPack)

# The package unpacked into a scratch root plays planet 1 from there, and its desktop entry and
# metainfo pass their linters. Not in sanitiser builds: a package is built from a release build.
if(QF_BUILD_TESTS AND NOT QF_SANITIZE)
  add_test(NAME Package.TheDebUnpackedAnywherePlaysAndItsFilesLint
           COMMAND bash ${QF_PACKAGING_DIR}/test-package.sh ${CMAKE_BINARY_DIR} ${QF_APP_ID})
  set_tests_properties(Package.TheDebUnpackedAnywherePlaysAndItsFilesLint PROPERTIES TIMEOUT 300)
endif()
