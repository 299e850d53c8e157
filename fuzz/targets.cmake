# The fuzz targets, shared by the libFuzzer build (fuzz/CMakeLists.txt) and the corpus
# tests of the ordinary build (tests/fuzz_corpus/CMakeLists.txt). Each target is
# fuzz/<name>_fuzz.cpp, and its seed corpus fuzz/corpus/<name>/.
set(VARNHOLT_FUZZ_DIR ${CMAKE_CURRENT_LIST_DIR})
set(VARNHOLT_FUZZ_TARGETS key_decoder score_file ship_file settings_file)

# An executable `target` that runs the fuzz target `name`; further arguments are more sources
# (the corpus replay's main, where libFuzzer gives none).
function(varnholt_add_fuzz_executable target name)
  add_executable(${target} ${VARNHOLT_FUZZ_DIR}/${name}_fuzz.cpp ${VARNHOLT_FUZZ_DIR}/fuzz_check.cpp ${ARGN})
  target_include_directories(${target} PRIVATE ${VARNHOLT_FUZZ_DIR})
  target_link_libraries(${target} PRIVATE varnholt_game)
  # The decoder is a pure class of the terminal backend; it is built in without the rest.
  if(name STREQUAL "key_decoder")
    target_sources(${target} PRIVATE ${VARNHOLT_FUZZ_DIR}/../src/platform/terminal/key_decoder.cpp)
  endif()
endfunction()
