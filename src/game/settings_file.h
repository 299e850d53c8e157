// The settings file: the chosen ship, the call sign and the random-call-sign flag.
#pragma once

#include <string>

struct Settings {
  int shipIndex = 0;
  std::string callSign;
  bool randomCallSign = true;
};

// Menu, just before a game starts: writes the three lines of the settings file, and keeps
// the file locked against other copies of the game until ReadSettings has read it back.
void SaveSettings(int shipIndex, const std::string& callSign, bool randomCallSign);
// Game start: the saved choices, or the defaults from the first field that fails; gives up
// the lock SaveSettings took.
Settings ReadSettings();
