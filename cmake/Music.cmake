# The background music: a generator run on the build host writes Sound/VozaderavMain.wav
# into the build directory, where the backend plays it. A cross build cannot run what it
# builds, so it builds the generator with the host's compiler in cmake/host, together
# with the host-side test that plays the cross-built program under wine.
set(VARNHOLT_MUSIC_WAV ${CMAKE_BINARY_DIR}/Sound/VozaderavMain.wav)

if(CMAKE_CROSSCOMPILING)
  include(ExternalProject)
  set(VARNHOLT_HOST_DIR ${CMAKE_BINARY_DIR}/host)
  if(VARNHOLT_TESTS AND WIN32 AND CMAKE_CROSSCOMPILING_EMULATOR)
    set(VARNHOLT_HOST_TESTS_DEFAULT ON)
  else()
    set(VARNHOLT_HOST_TESTS_DEFAULT OFF)
  endif()
  option(VARNHOLT_HOST_TESTS "Test the cross-built program from the host (needs the host's GoogleTest and libvterm)"
    ${VARNHOLT_HOST_TESTS_DEFAULT})
  ExternalProject_Add(varnholt_host
    SOURCE_DIR ${PROJECT_SOURCE_DIR}/cmake/host
    BINARY_DIR ${VARNHOLT_HOST_DIR}
    CMAKE_ARGS -DCMAKE_BUILD_TYPE=Release -DVARNHOLT_HOST_TESTS=${VARNHOLT_HOST_TESTS}
    INSTALL_COMMAND ""
    BUILD_ALWAYS ON
    BUILD_BYPRODUCTS ${VARNHOLT_HOST_DIR}/varnholt_music)
  set(VARNHOLT_MUSIC_GENERATOR ${VARNHOLT_HOST_DIR}/varnholt_music)
  set(VARNHOLT_MUSIC_GENERATOR_DEPENDS varnholt_host ${VARNHOLT_MUSIC_GENERATOR})
else()
  file(GLOB VARNHOLT_MUSIC_SOURCES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tools/music/*.cpp)
  add_executable(varnholt_music ${VARNHOLT_MUSIC_SOURCES})
  set(VARNHOLT_MUSIC_GENERATOR varnholt_music)
  set(VARNHOLT_MUSIC_GENERATOR_DEPENDS varnholt_music)
endif()

add_custom_command(
  OUTPUT ${VARNHOLT_MUSIC_WAV}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/Sound
  COMMAND ${VARNHOLT_MUSIC_GENERATOR} ${VARNHOLT_MUSIC_WAV}
  DEPENDS ${VARNHOLT_MUSIC_GENERATOR_DEPENDS}
  COMMENT "Generating the background music"
  VERBATIM)
add_custom_target(varnholt_music_wav ALL DEPENDS ${VARNHOLT_MUSIC_WAV})
