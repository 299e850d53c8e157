// The options screen (high scores, sound switch, score-file check, help, back) and the help
// screen it opens.
#include <algorithm>
#include <ostream>
#include <string>
#include <string_view>

#include "console/colours.h"
#include "console/console.h"
#include "console/key_latch.h"
#include "menu/backdrop.h"
#include "menu/menu_state.h"
#include "platform/gamepad.h"
#include "platform/input_mode.h"
#include "platform/system.h"
#include "platform/virtual_keys.h"
#include "platform/whole_file.h"
#include "scores/score_file.h"

namespace {

constexpr int kEntryCount = 5;
constexpr int kHelpEntry = 3;
constexpr int kEntryColumn = 52;

struct OptionEntry {
  int row;
  const char* plain;
  const char* highlighted;
};
constexpr OptionEntry kEntries[kEntryCount] = {
    {10, " HighScores ", "<HighScores>"},
    {12, " Sound ", "<Sound>"},
    {14, " Reset High Scores ", "<Reset High Scores> "},
    {16, " Readme/Help ", "<Readme/Help>"},
    {20, " Back ", "<Back> "},
};

const char* SoundValue(bool soundOn) { return soundOn ? " ON  " : " OFF  "; }

void DrawEntries(int optionIndex, bool soundOn) {
  std::ostream& out = platform::ConsoleOut();
  for (int i = 0; i < kEntryCount; ++i) {
    MoveCursor(kEntryColumn, kEntries[i].row);
    if (i == optionIndex) {
      // The highlighted sound entry leaves the value drawn before it on screen.
      SetForeground(ColourYellow);
      out << kEntries[i].highlighted;
    } else {
      SetForeground(ColourDarkGrey);
      out << kEntries[i].plain;
      if (i == 1) {
        SetForeground(ColourLightCyan);
        out << SoundValue(soundOn);
      }
    }
  }
}

void DrawOptionsScreen(int optionIndex, bool soundOn) {
  std::ostream& out = platform::ConsoleOut();
  // The title and the entries (with the score-file check's prompt below Back), and the two
  // hint rows at the bottom.
  platform::KeepInView(kEntryColumn, 8, 79, 21, 37, 39);
  SetForeground(ColourDarkGrey);
  DrawFrame(0, 0, 80, 39, true);
  MoveCursor(52, 8);
  out << "Options";
  MoveCursor(22, 39);
  out << "Use your UP/DOWN keys, hit enter ";
  MoveCursor(25, 37);
  out << "Press [i] for info";
  DrawEntries(optionIndex, soundOn);
}

void SwitchSound(bool soundOn) {
  std::ostream& out = platform::ConsoleOut();
  FlushInput();
  MoveCursor(kEntryColumn, 12);
  SetForeground(ColourRed);
  out << " Sound ";
  SetForeground(ColourLightCyan);
  out << SoundValue(soundOn);
  if (soundOn) {
    platform::PlaySoundLoop(kMenuMusic);
  } else {
    platform::StopSound();
  }
  platform::Sleep(50);
}

// The command interpreter's key prompt. The key that chose the entry may still be down and
// its press is still in the keyboard buffer; neither answers the prompt.
void WaitForKey() {
  platform::WaitForHeldKeysUp();
  platform::SystemCommand("pause");
}

// Reads the score file and waits for a key when it could be read; the file is never
// changed. It is read as every reader of the game's files reads, so a named pipe or a
// device of that name is refused at once instead of waited on.
void CheckScoreFile() {
  platform::ConsoleOut() << "reading from file \n";
  const platform::FileRead scores = platform::ReadWholeFile("scores.bin", kScoreFileLimit);
  if (scores.status != platform::FileRead::Read) return;
  WaitForKey();
}

void ShowHelp() {
  std::ostream& out = platform::ConsoleOut();
  ClearScreen();
  MoveCursor(3, 10);
  SetForeground(ColourDarkGrey);
  out << "Hi, Welcome to Varnholt";
  MoveCursor(3, 12);
  SetForeground(ColourWhite);
  out << "Controls :";
  MoveCursor(3, 14);
  SetForeground(ColourLightGrey);
  out << "Use the [arrows] and [SPACE],\n"
         "The game will advance once all the enemies are dead.\n\n\n";
  // Below the controls text with one empty row between, so every line stays readable.
  MoveCursor(3, 17);
  SetForeground(ColourLightGrey);
  out << "In-game cheats are activated with the F1, F2, F3 keys.\n";
  MoveCursor(3, 18);
  out << "Varnholt, made by its developers.\n";
  MoveCursor(3, 19);
  out << "Keyboard input: " << platform::InputModeName();
  MoveCursor(3, 20);
  out << "Keypad keys: " << platform::InputModeKeypad();
  // What this terminal's keys cannot do, below the rest, a line at a time.
  int row = 22;
  for (std::string_view limits = platform::InputModeLimits(); !limits.empty(); ++row) {
    const std::size_t end = std::min(limits.find('\n'), limits.size());
    MoveCursor(3, row);
    out << limits.substr(0, end);
    limits.remove_prefix(std::min(end + 1, limits.size()));
  }
  // The pad's buttons, after one empty row when the keys' limits stand above.
  if (row > 22) ++row;
  const std::string& pad = platform::GamepadName();
  const std::string padLines[] = {
      "Gamepad: " + (pad.empty() ? std::string("none connected") : pad),
      "  Play: d-pad or left stick steer, A main gun, B burst of eight,",
      "  X and Y shoot up left and up right, LB left, RB down, Back ends the game.",
      "  Menus: A or Start confirms, B or Back goes back."};
  for (const std::string& line : padLines) {
    MoveCursor(3, row++);
    out << line;
  }
  out << "\n\n";
  platform::KeepInView(0, 10, 79, g_console->Cursor().y);
  WaitForKey();
  ClearScreen();
  DrawBackdrop();
}

}  // namespace

void MenuState::ShowOptions() {
  int optionIndex = 0;
  // Opened by ENTER on the menu, which may still be down: the screen starts latched.
  keyHeld = true;
  bool optionsOpen = true;
  ClearScreen();
  DrawBackdrop();

  while (optionsOpen) {
    LockWindowUpdate(g_consoleWindow);
    FlushInput();
    DrawOptionsScreen(optionIndex, soundOn);
    LockWindowUpdate(nullptr);

    // Polls until a key moves, leaves or acts. Every action returns here with the latch
    // set, so the key that ends a screen opened from here (still down, or lingering) does
    // not act again.
    bool act = false;
    const KeyAction actions[] = {
        {platform::VK_UP,
         [&] { optionIndex = (optionIndex == 0) ? kEntryCount - 1 : optionIndex - 1; }},
        {platform::VK_DOWN,
         [&] { optionIndex = (optionIndex + 1 == kEntryCount) ? 0 : optionIndex + 1; }},
        {platform::VK_ESCAPE, [&] { optionsOpen = false; }},
        // I highlights the help entry and opens it: one press, however short.
        {'I',
         [&] {
           optionIndex = kHelpEntry;
           act = true;
         }},
        {platform::VK_RETURN, [&] { act = true; }},
    };
    PollKeyActions(keyHeld, actions);
    if (!act) continue;

    switch (optionIndex) {
      case 0:
        FlushInput();
        platform::Sleep(50);
        ShowHighScores();
        DrawBackdrop();
        break;
      case 1:
        soundOn = !soundOn;
        SwitchSound(soundOn);
        break;
      case 2:
        CheckScoreFile();
        break;
      case kHelpEntry:
        ShowHelp();
        break;
      default:
        optionsOpen = false;
        ClearScreen();
        DrawBackdrop();
        FlushInput();
        break;
    }
  }

  platform::Sleep(100);
  // The key that left (ESC, or ENTER on Back) may still be down, or lingering: the menu
  // would end the program on that ESC, or reopen this screen on that ENTER.
  platform::WaitForHeldKeysUp();
  selection = kOptionsEntry;
  keyHeld = false;
  ClearScreen();
}
