# Run by cpack between installing into its staging directory and building the package: in a
# Debian package a game's command lives in /usr/games, not /usr/bin. The command finds the
# rest of the game from its own directory's parent, which is /usr either way.
if(CPACK_GENERATOR STREQUAL "DEB")
  set(usr ${CPACK_TEMPORARY_INSTALL_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX})
  file(MAKE_DIRECTORY ${usr}/games)
  file(RENAME ${usr}/bin/varnholt ${usr}/games/varnholt)
  file(GLOB others ${usr}/bin/*)
  if(NOT others)
    file(REMOVE_RECURSE ${usr}/bin)
  endif()
endif()
