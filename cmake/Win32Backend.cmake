# The Windows console backend. Its input-record translation and row diff include no
# Windows header and are built on every system, so their tests run everywhere; the parts
# that talk to the console, the clock and winmm are built for Windows only.
set(VARNHOLT_WIN32_DIR ${CMAKE_CURRENT_LIST_DIR}/../src/platform/win32)
add_library(varnholt_win32_core STATIC
  ${VARNHOLT_WIN32_DIR}/console_input.cpp ${VARNHOLT_WIN32_DIR}/row_diff.cpp)
target_link_libraries(varnholt_win32_core PUBLIC varnholt_game)

if(WIN32)
  add_library(varnholt_win32 STATIC
    ${VARNHOLT_WIN32_DIR}/win32_console.cpp ${VARNHOLT_WIN32_DIR}/win32_main.cpp
    ${VARNHOLT_WIN32_DIR}/win32_platform.cpp ${VARNHOLT_WIN32_DIR}/win32_sound.cpp)
  target_link_libraries(varnholt_win32 PUBLIC varnholt_win32_core winmm)
  target_compile_definitions(varnholt_win32 PRIVATE VARNHOLT_VERSION="${PROJECT_VERSION}"
    UNICODE _UNICODE)
endif()
