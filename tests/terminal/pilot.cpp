// The real program driven from its start-up prompt into a game.
#include "pilot.h"

#include <gtest/gtest.h>

void ToCallSign(VtermProgram& program, int shipIndex, const std::string& callSign) {
  // A key that a screen swallowed (while it builds up, or while the last key still counts as
  // held) is sent again; the selected panel shows its ship's name in its top edge.
  static const char* const kTitles[] = {"┤ Valkyrie ├", "┤ Falcon ├", "┤ Nemo ├"};
  ASSERT_TRUE(program.WaitForText("Press")) << program.Screen().Text();
  ASSERT_TRUE(program.SendUntil("x", kTitles[0])) << program.Screen().Text();
  for (int step = 1; step <= shipIndex; ++step) {
    ASSERT_TRUE(program.SendUntil("\x1b[B", kTitles[step])) << program.Screen().Text();
  }
  ASSERT_TRUE(program.SendUntil("\r", "Call Sign")) << program.Screen().Text();
  // The first letter is typed until it shows, so the prompt is known to be reading.
  const std::string first = callSign.substr(0, 1);
  ASSERT_TRUE(program.SendUntil(first, first + std::string(13, '_'))) << program.Screen().Text();
  program.Send(callSign.substr(1));
}

bool IntoGame(VtermProgram& program, int shipIndex, const std::string& callSign) {
  ToCallSign(program, shipIndex, callSign);
  if (::testing::Test::HasFatalFailure()) return false;
  program.Send("\r");
  // The status bar's frame rate shows from the first frame of play.
  const bool playing = program.WaitForText(" fps");
  EXPECT_TRUE(playing) << program.Screen().Text();
  return playing;
}
