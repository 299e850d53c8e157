# The POSIX terminal backend. Its key decoder and presenter include no OS header (bytes in,
# key events out; a console model in, bytes out) and are built on every system but the
# browser, so their tests and the decoder's fuzz target build everywhere; the tty lifetime,
# the platform, the sound and the entry are built for POSIX systems only, and only they
# include the OS's terminal and signal headers.
set(VARNHOLT_TERMINAL_DIR ${CMAKE_CURRENT_LIST_DIR}/../src/platform/terminal)
set(VARNHOLT_TERMINAL_CORE_SOURCES
  ${VARNHOLT_TERMINAL_DIR}/key_decoder.cpp ${VARNHOLT_TERMINAL_DIR}/presenter.cpp)
add_library(varnholt_terminal_core STATIC ${VARNHOLT_TERMINAL_CORE_SOURCES})
target_link_libraries(varnholt_terminal_core PUBLIC varnholt_game)

if(WIN32)
  return()
endif()
# The file layer is in the game's library (CMakeLists.txt), the pure parts in the core.
file(GLOB VARNHOLT_TERMINAL_SOURCES CONFIGURE_DEPENDS ${VARNHOLT_TERMINAL_DIR}/*.cpp)
list(REMOVE_ITEM VARNHOLT_TERMINAL_SOURCES ${VARNHOLT_TERMINAL_CORE_SOURCES}
  ${VARNHOLT_TERMINAL_DIR}/posix_whole_file.cpp ${VARNHOLT_TERMINAL_DIR}/durability_calls.cpp)
add_library(varnholt_terminal STATIC ${VARNHOLT_TERMINAL_SOURCES})
target_link_libraries(varnholt_terminal PUBLIC varnholt_terminal_core)
target_compile_definitions(varnholt_terminal PRIVATE VARNHOLT_VERSION="${PROJECT_VERSION}")

# The background music plays through SDL2's own audio: one looping WAV needs no mixer.
find_package(PkgConfig REQUIRED)
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
target_link_libraries(varnholt_terminal PRIVATE PkgConfig::SDL2 ${CMAKE_DL_LIBS})

# The presenter benchmark draws the same frames with ncurses for comparison. Its target is
# made later, in bench/, so the link is added once the whole project is read.
function(varnholt_link_presenter_bench)
  if(TARGET presenter_bench)
    find_package(PkgConfig REQUIRED)
    pkg_check_modules(NCURSESW REQUIRED IMPORTED_TARGET ncursesw)
    target_link_libraries(presenter_bench PRIVATE PkgConfig::NCURSESW util)
    # It also times a pass of the real program in a pseudo-terminal.
    target_compile_definitions(presenter_bench PRIVATE VARNHOLT_BINARY="$<TARGET_FILE:varnholt>")
    add_dependencies(presenter_bench varnholt)
  endif()
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL varnholt_link_presenter_bench)
