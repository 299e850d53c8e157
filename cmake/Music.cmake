# The background music: a generator built for the host writes Sound/VozaderavMain.wav into
# the build directory, and the terminal backend plays it through SDL2_mixer.
find_package(PkgConfig REQUIRED)
pkg_check_modules(SDL2_MIXER REQUIRED IMPORTED_TARGET SDL2_mixer)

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

if(TARGET varnholt_terminal)
  target_link_libraries(varnholt_terminal PUBLIC PkgConfig::SDL2_MIXER)
endif()
