# Installation of the terminal game under the prefix, and the Debian package made from it:
#   bin/varnholt                     the command: runs the program in the player's directory
#   libexec/varnholt/varnholt        the program, which works in its working directory
#   share/varnholt/Sound/            the music, linked into the player's directory
#   share/man/man6/varnholt.6.gz     the manual page
#   share/applications/              the desktop entry (the game in a terminal window)
#   share/icons/hicolor/scalable/apps/ its icon
#   share/doc/varnholt/              the copyright and licence, the changelog, the README and
#                                    the manual
# The Debian package has the command in /usr/games instead (cmake/DebianLayout.cmake).
if(NOT TARGET varnholt_terminal)
  return()
endif()
include(GNUInstallDirs)

install(TARGETS varnholt RUNTIME DESTINATION ${CMAKE_INSTALL_LIBEXECDIR}/varnholt)
install(PROGRAMS ${PROJECT_SOURCE_DIR}/scripts/varnholt.sh
  DESTINATION ${CMAKE_INSTALL_BINDIR} RENAME varnholt)
install(FILES ${VARNHOLT_MUSIC_WAV} DESTINATION ${CMAKE_INSTALL_DATADIR}/varnholt/Sound)
install(FILES ${PROJECT_SOURCE_DIR}/docs/varnholt.desktop
  DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/docs/varnholt.svg
  DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${PROJECT_SOURCE_DIR}/docs/copyright ${PROJECT_SOURCE_DIR}/README.md
  ${PROJECT_SOURCE_DIR}/docs/MANUAL.md
  DESTINATION ${CMAKE_INSTALL_DOCDIR})

# The manual page carries the version; it is installed compressed, without a time stamp in
# the gzip header, so the same source gives the same package.
find_program(VARNHOLT_GZIP gzip REQUIRED)
# Installs `file` (made in the build tree) gzip-compressed into `destination`, built by the
# target `target` with every build.
function(varnholt_install_gzipped target file destination)
  add_custom_command(
    OUTPUT ${file}.gz
    COMMAND ${VARNHOLT_GZIP} -9nkf ${file}
    DEPENDS ${file}
    COMMENT "Compressing ${file}"
    VERBATIM)
  add_custom_target(${target} ALL DEPENDS ${file}.gz)
  install(FILES ${file}.gz DESTINATION ${destination})
endfunction()

set(VARNHOLT_MAN_PAGE ${CMAKE_BINARY_DIR}/man/varnholt.6)
configure_file(${PROJECT_SOURCE_DIR}/docs/varnholt.6.in ${VARNHOLT_MAN_PAGE} @ONLY)
varnholt_install_gzipped(varnholt_man_page ${VARNHOLT_MAN_PAGE} ${CMAKE_INSTALL_MANDIR}/man6)

set(VARNHOLT_CHANGELOG ${CMAKE_BINARY_DIR}/doc/changelog)
configure_file(${PROJECT_SOURCE_DIR}/docs/changelog ${VARNHOLT_CHANGELOG} COPYONLY)
varnholt_install_gzipped(varnholt_changelog ${VARNHOLT_CHANGELOG} ${CMAKE_INSTALL_DOCDIR})

# cpack -G DEB in the build directory writes varnholt_<version>_<arch>.deb; its
# dependencies are found by dpkg-shlibdeps from the libraries the program links.
set(CPACK_PACKAGE_NAME varnholt)
set(CPACK_PACKAGE_VENDOR "Varnholt developers")
set(CPACK_PACKAGE_CONTACT "Varnholt developers <varnholt@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "real-time space shooter drawn in coloured text")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR DEB)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/DebianLayout.cmake)
# The long description; CPack puts the summary line above it.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
  "Varnholt is a space shooter for an 80 x 40 text terminal. Fly one of three
ships through waves of enemies and bosses drawn in coloured characters, to
looping chiptune music. The best twenty games are kept in a score table that
can be browsed in four orders and exported as text.")
include(CPack)
