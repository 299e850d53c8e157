// Keys have durations: the whole program walked through its screens with every key held
// for no time, 80 ms and 250 ms, as a terminal with key releases and as a legacy terminal
// whose keys linger, and held over a second on the keyboards of a legacy terminal, whose
// first repeat comes 250 to 660 ms after the press. One press acts once: the key that opens
// a screen does not act again on the next one, however long it is held.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "console/base_state.h"
#include "console/console.h"
#include "console/program.h"
#include "game/game_state.h"
#include "menu/menu_state.h"
#include "objects/nemo.h"
#include "platform/virtual/virtual_platform.h"
#include "platform/virtual_keys.h"
#include "support/scoped_work_dir.h"
#include "support/virtual_console_test.h"

using namespace platform;

namespace {

std::string Text(const ConsoleModel& screen, int x, int y, int length) {
  std::string out;
  for (int i = 0; i < length; ++i) AppendUtf8(out, screen.At(x + i, y).ch);
  return out;
}

// The screen shown, by the text only that screen draws; the menu with its highlighted entry.
std::string ShownScreen(const ConsoleModel& screen) {
  if (Text(screen, 3, 10, 23) == "Hi, Welcome to Varnholt") return "help";
  if (Text(screen, 24, 33, 28) == "Press S to save to text file") return "browser";
  if (Text(screen, 37, 33, 9) == "GAME OVER") return "game over";
  for (int row = 0; row < 40; ++row) {
    if (screen.RowText(row).find("Call Sign") != std::string::npos) return "call sign";
  }
  if (Text(screen, 52, 8, 7) == "Options") return "options";
  if (Text(screen, 0, 39, 6) == "Score:") return "game";
  if (Text(screen, 23, 38, 34) == " Use your UP/DOWN keys, hit enter ") {
    const auto* menu = dynamic_cast<const MenuState*>(g_states[0]);
    return "menu " + std::to_string(menu != nullptr ? menu->selection : -1);
  }
  return "unknown";
}

struct Step {
  int vk;            // the key pressed, or 0 to type `text`
  const char* text;  // typed (each byte a tap) when vk is 0
  int waitMs;        // from the key's release to the next step; the screen is read 100 ms before it
  const char* shown;
};

// From the menu (Valkyrie highlighted) to OPTIONS and through every screen reached from it,
// then a game left with ESC, its game-over table, and the menu's ESC.
const Step kSteps[] = {
    {VK_UP, nullptr, 1000, "menu 4"},
    {VK_UP, nullptr, 1000, "menu 3"},
    {VK_RETURN, nullptr, 1000, "options"},
    {VK_RETURN, nullptr, 1000, "browser"},
    {VK_ESCAPE, nullptr, 1000, "options"},
    {VK_RETURN, nullptr, 1000, "browser"},
    {'I', nullptr, 1000, "options"},
    {'I', nullptr, 1000, "help"},
    {VK_RETURN, nullptr, 1000, "options"},
    {VK_ESCAPE, nullptr, 1000, "menu 3"},
    {VK_UP, nullptr, 1000, "menu 2"},
    {VK_RETURN, nullptr, 1000, "call sign"},
    {0, "Ace\n", 5000, "game"},
    {VK_ESCAPE, nullptr, 1500, "game over"},  // the table stands a second before its prompt
    {VK_RETURN, nullptr, 2000, "menu 2"},
    {VK_ESCAPE, nullptr, 1000, "ended"},
};
constexpr std::int64_t kFirstStepMs = 2500;  // after the start-up prompt and the loading bar

}  // namespace

class ScreenTransitionsTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetProcessState(); }
  void TearDown() override { ResetProcessState(); }
  ScopedWorkDir dir_;
};

struct Keys {
  KeyReports reports;
  int holdMs;
  int repeatDelayMs;  // the keyboard's auto-repeat
  int repeatsPerSecond;
};

// A terminal with key releases and short taps of a legacy terminal, on the virtual
// keyboard's repeat (500 ms, 33/s); then long holds on the repeat timings of real keyboards.
const Keys kKeys[] = {
    {KeyReports::WithReleases, 0, 500, 33},  {KeyReports::WithReleases, 80, 500, 33},
    {KeyReports::WithReleases, 250, 500, 33}, {KeyReports::WithReleases, 1200, 500, 33},
    {KeyReports::PressesOnly, 0, 500, 33},   {KeyReports::PressesOnly, 80, 500, 33},
    {KeyReports::PressesOnly, 250, 500, 33}, {KeyReports::PressesOnly, 1200, 250, 25},
    {KeyReports::PressesOnly, 1200, 500, 33}, {KeyReports::PressesOnly, 1500, 660, 40},
    {KeyReports::PressesOnly, 1000, 660, 25},
};

TEST_F(ScreenTransitionsTest, EachKeyActsOnceWhateverItsDurationAndTheTerminal) {
  std::vector<std::string> expected;
  for (const Step& step : kSteps) expected.push_back(step.shown);

  for (const Keys& keys : kKeys) {
    SCOPED_TRACE(std::string(keys.reports == KeyReports::WithReleases ? "with releases" : "presses only") +
                 ", keys held " + std::to_string(keys.holdMs) + " ms, repeat after " +
                 std::to_string(keys.repeatDelayMs) + " ms, " +
                 std::to_string(keys.repeatsPerSecond) + "/s");
    ResetProcessState();
    auto p = std::make_unique<VirtualPlatform>();
    p->SetKeyReports(keys.reports);
    p->SetKeyRepeat(keys.repeatDelayMs, 1000 / keys.repeatsPerSecond);
    p->TypeOnWait(" ");  // the start-up prompt
    std::vector<std::string> seen;
    std::int64_t at = kFirstStepMs;
    for (const Step& step : kSteps) {
      if (step.vk != 0) {
        p->HoldAt(at, step.vk, keys.holdMs);
        at += keys.holdMs;
      } else {
        p->TypeAt(at, step.text);
      }
      const std::int64_t lookAt = at + step.waitMs - 100;
      if (std::string(step.shown) != "ended") {
        p->CallAt(lookAt, [&seen, &p] { seen.push_back(ShownScreen(p->Console())); });
      }
      at += step.waitMs;
    }
    p->SetTimeLimit(at);
    try {
      RunProgram(*p);
      seen.push_back("ended");
    } catch (const ScriptEnded&) {
      seen.push_back("still running at " + std::to_string(p->Now()) + " ms");
    }
    EXPECT_EQ(seen, expected);
  }
}

class HeldKeyAtGameOverTest : public VirtualConsoleTest {
 protected:
  ScopedWorkDir dir_;
};

TEST_F(HeldKeyAtGameOverTest, KeyHeldAsTheShipIsLostDoesNotAnswerThePrompt) {
  // Space held while firing as the ship dies, auto-repeating through the table's second;
  // only the Enter pressed after it is up ends the game over.
  for (const KeyReports reports : {KeyReports::WithReleases, KeyReports::PressesOnly}) {
    SCOPED_TRACE(reports == KeyReports::WithReleases ? "with releases" : "presses only");
    UsePlatform({80, 40}, {80, 40});
    Platform().SetKeyReports(reports);
    GameState game;
    delete g_objects[0];
    g_objects[0] = new Nemo(50, 26, " / \\\n<[^]>", 11, 0, "Ace");
    Platform().HoldAt(0, VK_SPACE, 1800);
    Platform().TapAt(2500, VK_RETURN);
    std::string shownAt2400;
    Platform().CallAt(2400, [&] { shownAt2400 = TextAt(37, 33, 9); });
    game.Exit();
    EXPECT_EQ(Platform().Now(), 2500);
    EXPECT_EQ(shownAt2400, "GAME OVER");
  }
}

TEST_F(ScreenTransitionsTest, EnterHeldOnAShipPanelDoesNotAnswerTheCallSign) {
  // Enter held 1.2 s on the ship panel repeats from 0.5 s on; the call sign typed after its
  // release is the one greeted.
  for (const KeyReports reports : {KeyReports::WithReleases, KeyReports::PressesOnly}) {
    SCOPED_TRACE(reports == KeyReports::WithReleases ? "with releases" : "presses only");
    ResetProcessState();
    auto p = std::make_unique<VirtualPlatform>();
    p->SetKeyReports(reports);
    p->TypeOnWait(" ");  // the start-up prompt
    p->HoldAt(kFirstStepMs, VK_RETURN, 1200);
    p->TypeAt(kFirstStepMs + 1500, "Ace\n");
    std::string greeting;
    p->CallAt(kFirstStepMs + 1600, [&] { greeting = Text(p->Console(), 33, 14, 12); });
    p->SetTimeLimit(kFirstStepMs + 2000);
    EXPECT_THROW(RunProgram(*p), ScriptEnded);
    EXPECT_EQ(greeting, "Welcome, Ace");
  }
}

TEST_F(ScreenTransitionsTest, TwoTapsAtLeast100MsApartMoveTheMenuTwice) {
  for (const KeyReports reports : {KeyReports::WithReleases, KeyReports::PressesOnly}) {
    for (const int apartMs : {100, 120, 300, 450}) {
      SCOPED_TRACE(std::string(reports == KeyReports::WithReleases ? "with releases" : "presses only") +
                   ", " + std::to_string(apartMs) + " ms apart");
      ResetProcessState();
      auto p = std::make_unique<VirtualPlatform>();
      p->SetKeyReports(reports);
      p->TypeOnWait(" ");  // the start-up prompt
      p->HoldAt(kFirstStepMs, VK_DOWN, 60);
      p->HoldAt(kFirstStepMs + apartMs, VK_DOWN, 60);
      std::string shown;
      p->CallAt(kFirstStepMs + 1500, [&] { shown = ShownScreen(p->Console()); });
      p->SetTimeLimit(kFirstStepMs + 1600);
      EXPECT_THROW(RunProgram(*p), ScriptEnded);
      EXPECT_EQ(shown, "menu 2");
    }
  }
}

// A key whose release never comes (a terminal with key releases that misses one) holds the
// wait for held keys about two seconds at most, and Esc ends that wait at once.
TEST_F(HeldKeyAtGameOverTest, KeyThatNeverComesUpHoldsTheWaitTwoSecondsAndEscEndsIt) {
  for (const bool escape : {false, true}) {
    SCOPED_TRACE(escape ? "Esc pressed" : "no Esc");
    UsePlatform({80, 40}, {80, 40});
    Platform().SetKeyRepeat(0, 0);
    GameState game;
    delete g_objects[0];
    g_objects[0] = new Nemo(50, 26, " / \\\n<[^]>", 11, 0, "Ace");
    Platform().KeyDownAt(500, 'X');
    if (escape) Platform().TapAt(1500, VK_ESCAPE);
    Platform().TapAt(5000, VK_RETURN);
    std::string promptAt2900;
    Platform().CallAt(2900, [&] { promptAt2900 = TextAt(25, 35, 5); });
    game.Exit();
    if (escape) {
      EXPECT_LE(Platform().Now(), 1520);  // Esc answers the prompt
    } else {
      EXPECT_NE(promptAt2900, "Press");  // still waiting for X
      EXPECT_EQ(Platform().Now(), 5000);
    }
  }
}
