// The front-end menu: three ship panels, OPTIONS and EXIT over the backdrop, and the modal
// screens reached from it (call sign entry, options and help, high-score browser).
#pragma once

#include "console/base_state.h"
#include "console/colours.h"

// The looping background music of the menu and the game.
inline constexpr const char* kMenuMusic = "./Sound/VozaderavMain.wav";

class MenuState : public BaseState {
 public:
  // Entries of the menu, top to bottom.
  static constexpr int kOptionsEntry = 3;
  static constexpr int kExitEntry = 4;

  bool Input() override;
  // Opens the key latch once UP, DOWN and ENTER are all up; the frame is not used.
  void Update(int frame) override;
  void Render() override;
  // Rewrites the ship file, shows the loading bar and starts the music when sound is on.
  void Enter() override;
  void Exit() override {}

  // Input, Enter on ship panel `shipIndex`: call sign, greeting, settings, switch to play.
  void LaunchGame(int shipIndex);
  // Input, Enter on OPTIONS: the options screen's own loop; leaves `selection` at 3.
  void ShowOptions();
  // Options screen: the high-score browser with its export; leaves `keyHeld` set.
  void ShowHighScores();

  // Set when a key has been acted on; shared by the menu, the options screen and the
  // browser, each of which opens it when its keys are released.
  bool keyHeld = false;
  bool soundOn = true;
  // The highlighted entry (the browser uses it for its items while it runs).
  int selection = 0;
  int itemCount = 5;
  int highlightColour = ColourWhite;
  int dimColour = ColourDarkGrey;
  int originX = 31;
  int originY = 0;
};
