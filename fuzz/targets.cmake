# The one list of fuzz targets, shared by the libFuzzer build (fuzz/CMakeLists.txt, which
# also writes it out for scripts/ci/10-fuzz.sh) and the corpus tests of the ordinary build
# (tests/fuzz_corpus/CMakeLists.txt). Each target is fuzz/<name>_fuzz.cpp, and its seed
# corpus fuzz/corpus/<name>/.
set(VARNHOLT_FUZZ_DIR ${CMAKE_CURRENT_LIST_DIR})
set(VARNHOLT_FUZZ_TARGETS key_decoder score_file ship_file settings_file)

# An executable `target` that runs the fuzz target `name`; further arguments are more sources
# (the corpus replay's main, where libFuzzer gives none).
function(varnholt_add_fuzz_executable target name)
  add_executable(${target} ${VARNHOLT_FUZZ_DIR}/${name}_fuzz.cpp ${VARNHOLT_FUZZ_DIR}/fuzz_check.cpp ${ARGN})
  target_include_directories(${target} PRIVATE ${VARNHOLT_FUZZ_DIR})
  target_link_libraries(${target} PRIVATE varnholt_game)
  # The decoder is one of the terminal backend's pure parts, linked without the rest.
  if(name STREQUAL "key_decoder")
    target_link_libraries(${target} PRIVATE varnholt_terminal_core)
  endif()
endfunction()
