# The browser backend. Its key table and gamepad layout are plain C++ built on every system,
# so their tests run natively with the others; the backend itself is built only by
# emscripten, where the asynchronous sleeps (ASYNCIFY) let the game's blocking loops hand
# control to the page.
add_library(varnholt_web_keys STATIC ${PROJECT_SOURCE_DIR}/src/platform/web/key_map.cpp
  ${PROJECT_SOURCE_DIR}/src/platform/web/standard_gamepad.cpp)
target_link_libraries(varnholt_web_keys PUBLIC varnholt_game)

if(EMSCRIPTEN)
  set(VARNHOLT_WEB_DIR ${PROJECT_SOURCE_DIR}/src/platform/web)
  add_library(varnholt_web STATIC
    ${VARNHOLT_WEB_DIR}/web_files.cpp
    ${VARNHOLT_WEB_DIR}/web_main.cpp
    ${VARNHOLT_WEB_DIR}/web_platform.cpp
    ${VARNHOLT_WEB_DIR}/web_sound.cpp)
  target_link_libraries(varnholt_web PUBLIC varnholt_web_keys)
  target_compile_definitions(varnholt_web PRIVATE VARNHOLT_VERSION="${PROJECT_VERSION}")
  set(VARNHOLT_WEB_PRE_JS ${VARNHOLT_WEB_DIR}/storage.js)
  # Opening a file waits for the page's lock on the stored files (web_files.cpp).
  # The game's deepest wait (line input inside the menu inside the main loop) keeps a few
  # kilobytes of locals while it sleeps; the asyncify stack holds them.
  target_link_options(varnholt_web INTERFACE
    -sASYNCIFY -sASYNCIFY_STACK_SIZE=65536
    -sALLOW_MEMORY_GROWTH=1 -sENVIRONMENT=web -Wl,--wrap=open
    "SHELL:--pre-js ${VARNHOLT_WEB_PRE_JS}")
  set_property(TARGET varnholt_web APPEND PROPERTY INTERFACE_LINK_DEPENDS ${VARNHOLT_WEB_PRE_JS})
endif()
