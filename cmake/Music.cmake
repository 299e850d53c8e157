# The background music: a generator built for the host writes Sound/VozaderavMain.wav into
# the build directory, where the terminal backend plays it.

file(GLOB VARNHOLT_MUSIC_SOURCES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tools/music/*.cpp)
add_executable(varnholt_music ${VARNHOLT_MUSIC_SOURCES})

set(VARNHOLT_MUSIC_WAV ${CMAKE_BINARY_DIR}/Sound/VozaderavMain.wav)
add_custom_command(
  OUTPUT ${VARNHOLT_MUSIC_WAV}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/Sound
  COMMAND varnholt_music ${VARNHOLT_MUSIC_WAV}
  DEPENDS varnholt_music
  COMMENT "Generating the background music"
  VERBATIM)
add_custom_target(varnholt_music_wav ALL DEPENDS ${VARNHOLT_MUSIC_WAV})
