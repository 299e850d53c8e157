# The Windows console backend. Its input-record and XInput-state translations and row diff
# include no Windows header and are built on every system, so their tests run everywhere; the
# parts that talk to the console, the clock, XInput and winmm are built for Windows only.
set(VARNHOLT_WIN32_DIR ${CMAKE_CURRENT_LIST_DIR}/../src/platform/win32)
add_library(varnholt_win32_core STATIC
  ${VARNHOLT_WIN32_DIR}/console_input.cpp ${VARNHOLT_WIN32_DIR}/row_diff.cpp
  ${VARNHOLT_WIN32_DIR}/xinput_state.cpp)
target_link_libraries(varnholt_win32_core PUBLIC varnholt_game)

if(WIN32)
  add_library(varnholt_win32 STATIC
    ${VARNHOLT_WIN32_DIR}/win32_console.cpp ${VARNHOLT_WIN32_DIR}/win32_main.cpp
    ${VARNHOLT_WIN32_DIR}/win32_platform.cpp ${VARNHOLT_WIN32_DIR}/win32_sound.cpp
    ${VARNHOLT_WIN32_DIR}/xinput_pads.cpp)
  target_link_libraries(varnholt_win32 PUBLIC varnholt_win32_core winmm)
  target_compile_definitions(varnholt_win32 PRIVATE VARNHOLT_VERSION="${PROJECT_VERSION}"
    UNICODE _UNICODE)

  # The program's resources (icon, version information, manifest), compiled with the
  # toolchain's resource compiler into varnholt.exe. The icon is drawn from docs/varnholt.svg
  # with librsvg's and icoutils' tools (scripts/packages/windows.txt); a build without them
  # gets no icon.
  enable_language(RC)
  set(VARNHOLT_MANIFEST_FILE ${CMAKE_BINARY_DIR}/varnholt.manifest)
  set(VARNHOLT_ICON_FILE ${CMAKE_BINARY_DIR}/varnholt.ico)
  configure_file(${VARNHOLT_WIN32_DIR}/varnholt.manifest.in ${VARNHOLT_MANIFEST_FILE} @ONLY)
  configure_file(${VARNHOLT_WIN32_DIR}/varnholt.rc.in ${CMAKE_BINARY_DIR}/varnholt.rc @ONLY)
  set(VARNHOLT_WIN32_RESOURCES ${CMAKE_BINARY_DIR}/varnholt.rc)
  set(resourceDepends ${VARNHOLT_MANIFEST_FILE})
  find_program(VARNHOLT_RSVG_CONVERT rsvg-convert)
  find_program(VARNHOLT_ICOTOOL icotool)
  if(VARNHOLT_RSVG_CONVERT AND VARNHOLT_ICOTOOL)
    set(svg ${CMAKE_CURRENT_LIST_DIR}/../docs/varnholt.svg)
    set(pngs)
    set(renders)
    foreach(size 16 24 32 48 256)
      set(png ${CMAKE_BINARY_DIR}/icon/varnholt-${size}.png)
      list(APPEND renders COMMAND ${VARNHOLT_RSVG_CONVERT} -w ${size} -h ${size} -o ${png} ${svg})
      # The largest picture is kept as PNG inside the icon, as Windows expects it.
      if(size EQUAL 256)
        list(APPEND pngs -r ${png})
      else()
        list(APPEND pngs ${png})
      endif()
    endforeach()
    add_custom_command(OUTPUT ${VARNHOLT_ICON_FILE}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/icon
      ${renders}
      COMMAND ${VARNHOLT_ICOTOOL} -c -o ${VARNHOLT_ICON_FILE} ${pngs}
      DEPENDS ${svg} VERBATIM)
    add_custom_target(varnholt_icon DEPENDS ${VARNHOLT_ICON_FILE})
    list(APPEND resourceDepends ${VARNHOLT_ICON_FILE})
    set_source_files_properties(${VARNHOLT_WIN32_RESOURCES} PROPERTIES
      COMPILE_DEFINITIONS VARNHOLT_ICON)
  else()
    message(STATUS "rsvg-convert or icotool not found: varnholt.exe gets no icon")
  endif()
  set_source_files_properties(${VARNHOLT_WIN32_RESOURCES} PROPERTIES
    OBJECT_DEPENDS "${resourceDepends}")

  # The README of the zip that scripts/windows-package.sh packs.
  configure_file(${CMAKE_CURRENT_LIST_DIR}/../docs/windows-readme.txt.in
    ${CMAKE_BINARY_DIR}/windows-readme.txt @ONLY)
endif()
