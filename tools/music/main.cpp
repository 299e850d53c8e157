// Generates the game's background music: varnholt_music <output.wav>
#include <cstdio>

#include "song.h"
#include "wav_writer.h"

// Renders the theme to the single path given; exit code 2 means wrong usage, 1 a failed write.
int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: varnholt_music <output.wav>\n", stderr);
    return 2;
  }
  if (!music::WriteWav(music::RenderTheme(), argv[1])) {
    std::fprintf(stderr, "varnholt_music: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
