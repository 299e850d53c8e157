// Starting a game from a ship panel: the call sign field, the default call sign, the
// greeting with its countdown, the settings file and the switch to play.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "console/base_state.h"
#include "console/console.h"
#include "console/line_input.h"
#include "game/settings_file.h"
#include "menu/menu_state.h"
#include "platform/system.h"
#include "platform/virtual_keys.h"
#include "support/scoped_work_dir.h"
#include "support/virtual_console_test.h"

namespace {

// Stands in for the game state: notes when it was entered and what the screen showed.
class EnteredState : public BaseState {
 public:
  explicit EnteredState(platform::VirtualPlatform& platform) : platform_(platform) {}
  bool Input() override { return true; }
  void Update(int) override {}
  void Render() override {}
  void Enter() override {
    enteredAt = platform_.Now();
    screen = platform_.Console().Dump();
  }
  void Exit() override {}

  std::int64_t enteredAt = -1;
  std::string screen;

 private:
  platform::VirtualPlatform& platform_;
};

}  // namespace

class LaunchGameTest : public VirtualConsoleTest {
 protected:
  void SetUp() override {
    VirtualConsoleTest::SetUp();
    UseStates();
  }
  // A new platform for the next case of a table.
  void Fresh() {
    UsePlatform({80, 40}, {80, 40});
    UseStates();
  }
  void UseStates() {
    Screen().SetWrapAtEol(false);
    game_ = std::make_unique<EnteredState>(Platform());
    g_states[0] = &menu;
    g_states[1] = game_.get();
    g_currentState = &menu;
  }

  // The menu as drawn with ship `index` highlighted, then the Enter key that chooses it.
  void ChooseShip(int index) {
    menu.selection = index;
    menu.Render();
    Platform().TapAt(0, platform::VK_RETURN);
    EXPECT_TRUE(menu.Input());
  }

  std::string SavedSettings() { return ReadFileBytes("Settings.txt"); }

  ScopedWorkDir dir_;
  MenuState menu;
  std::unique_ptr<EnteredState> game_;
};

TEST_F(LaunchGameTest, FieldSitsInsideTheChosenPanel) {
  for (int ship = 0; ship < 3; ++ship) {
    SCOPED_TRACE("ship " + std::to_string(ship));
    Fresh();
    const int r = 7 * ship;

    std::vector<std::string> rows, colours;
    Platform().CallAt(100, [&] {
      for (int row = r + 2; row <= r + 8; ++row) {
        rows.push_back(TextAt(31, row, 20));
        colours.push_back(Foregrounds(Screen(), 31, row, 20));
      }
    });
    Platform().TypeAt(100, "Ace");
    std::string echo, echoColours;
    Platform().CallAt(120, [&] {
      echo = TextAt(34, r + 5, 14);
      echoColours = Foregrounds(Screen(), 34, r + 5, 14);
    });
    Platform().TypeAt(150, "\n");
    ChooseShip(ship);

    ASSERT_EQ(rows.size(), 7u);
    const char* names[] = {"Valkyrie", "Falcon", "Nemo"};
    EXPECT_NE(rows[0].find(names[ship]), std::string::npos);  // the name tab stays
    const std::vector<std::string> expected(rows.begin() + 1, rows.end() - 1);
    EXPECT_EQ(expected, (std::vector<std::string>{
                            "║╓────Call Sign───╖║",
                            "║        ███       ║",
                            "║  ______________  ║",
                            "║      ███████     ║",
                            "║╙────────────────╜║",
                        }));
    EXPECT_EQ(colours[1], std::string(20, 'F'));
    EXPECT_EQ(colours[2], "FFFFFFFFF000FFFFFFFF");
    EXPECT_EQ(colours[3], std::string(20, 'F'));
    EXPECT_EQ(colours[4], "FFFFFFF0000000FFFFFF");
    EXPECT_EQ(colours[5], std::string(20, 'F'));
    EXPECT_EQ(echo, "Ace___________");
    EXPECT_EQ(echoColours, "BBB" + std::string(11, 'F'));
    EXPECT_EQ(SavedSettings(), std::to_string(ship) + "\nAce\n0");
    EXPECT_EQ(game_->enteredAt, 150 + 1250);
    EXPECT_EQ(g_currentState, game_.get());
  }
}

TEST_F(LaunchGameTest, GreetingCountsDownBeforePlay) {
  Platform().TypeAt(100, "Ace\n");
  std::vector<std::string> seen;
  for (const int at : {200, 400, 700, 900}) {
    Platform().CallAt(at, [&, at] {
      seen.push_back(std::to_string(at) + " " + TextAt(33, 14, 12) + "|" +
                     Foregrounds(Screen(), 33, 14, 12) + "|" + TextAt(30, 20, 21) + "|" +
                     Foregrounds(Screen(), 30, 20, 1) + "|" + TextAt(40, 18, 1) + "|" +
                     Foregrounds(Screen(), 40, 18, 1));
    });
  }
  ChooseShip(2);
  EXPECT_EQ(seen, (std::vector<std::string>{
                      "200 Welcome, Ace|FFFFFFFFFBBB|Use [ SPACE ] to fire|B| |B",
                      "400 Welcome, Ace|FFFFFFFFFBBB|Use [ SPACE ] to fire|B|3|F",
                      "700 Welcome, Ace|FFFFFFFFFBBB|Use [ SPACE ] to fire|B|2|F",
                      "900 Welcome, Ace|FFFFFFFFFBBB|Use [ SPACE ] to fire|B|1|F",
                  }));
  EXPECT_EQ(game_->enteredAt, 100 + 1250);
  // Play starts on a cleared screen.
  EXPECT_EQ(game_->screen.find("Welcome"), std::string::npos);
}

TEST_F(LaunchGameTest, WhatIsTypedDecidesTheSavedCallSign) {
  const std::string longest(99, 'K');
  const std::string fieldWide(16, 'K');  // from the field's start to the panel's side
  struct Case {
    const char* what;
    std::string typed;
    std::string saved;
    bool random;
  };
  const std::vector<Case> cases = {
      {"empty entry", "", "TJ", true},
      {"only blanks", "   ", "   ", false},
      {"past the underscores, cut at the panel's side", "ABCDEFGHIJKLMNOPQRST", "ABCDEFGHIJKLMNOP", false},
      {"Backspace at the side still erases", "ABCDEFGHIJKLMNOPQR\bZ", "ABCDEFGHIJKLMNOZ", false},
      {"a code-page-437 letter", "Zo\x82", "Zo\x82", false},  // Zoé
      {"99 characters", longest, fieldWide, false},
      {"longer than 99", longest + "overflow-that-is-dropped", fieldWide, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Fresh();

    Platform().TypeAt(100, c.typed + "\n");
    ChooseShip(1);
    EXPECT_EQ(SavedSettings(), "1\n" + c.saved + "\n" + (c.random ? "1" : "0"));
    const bool greeted = game_->enteredAt == 100 + 1250;
    EXPECT_EQ(greeted, !c.random);
    if (c.random) {
      EXPECT_EQ(game_->enteredAt, 100 + 750);
      // The message stays on screen, over the field, in light cyan.
      EXPECT_EQ(TextAt(33, 12, 17), "assigning default");
      EXPECT_EQ(Foregrounds(Screen(), 33, 12, 17), std::string(17, 'B'));
    }

    // The next prompt reads the next line, whatever this one was.
    Platform().TypeAt(2000, "next\n");
    EXPECT_EQ(ReadInputLine(platform::ConsoleIn()), "next");
  }
}

// The game reads the choice back from the settings file; when that file cannot be written
// the choice still reaches the game.
TEST_F(LaunchGameTest, ChoiceReachesTheGameWhenTheSettingsFileCannotBeWritten) {
  std::filesystem::create_directory("Settings.txt");
  Platform().TypeAt(100, "Ace\n");
  ChooseShip(2);
  EXPECT_EQ(g_currentState, game_.get());
  const Settings read = ReadSettings();
  EXPECT_EQ(read.shipIndex, 2);
  EXPECT_EQ(read.callSign, "Ace");
  EXPECT_FALSE(read.randomCallSign);
  EXPECT_TRUE(std::filesystem::is_directory("Settings.txt"));
}
