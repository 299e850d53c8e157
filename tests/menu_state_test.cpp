// The front-end menu: the highlight and its key latch, the panels, the loading screen on
// arrival, and the menu inside the main loop.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/application.h"
#include "console/base_state.h"
#include "console/console.h"
#include "menu/menu_state.h"
#include "platform/system.h"
#include "platform/virtual_keys.h"
#include "support/scoped_work_dir.h"
#include "support/virtual_console_test.h"

namespace {

// Drives the menu with scripted keys on a virtual clock and reads the result back from screen
// cells, colours, the recorded sound calls and the menu's own fields. Keys and samples are
// scheduled first; the passes or the blocking calls that follow then move the time past them. Most
// tests call the fixture's menu directly, while the last one runs the whole application loop with
// a menu of its own.
const std::string kPlay = std::string("play ") + kMenuMusic;

// Takes a string because the box and block glyphs are several bytes long in UTF-8, which the fill
// constructor of std::string cannot repeat.
std::string Repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

// The borders hold all 20 cells of a row, with one colour digit per cell; the interior rows hold
// the 18 cells between the side walls.
struct ShipPanelLook {
  std::string top, topColours;
  std::string interior[5];
  std::string bottom, bottomColours;
};

// The highlighted look of each ship panel; colours are foreground digits.
const ShipPanelLook kHighlighted[3] = {
    {"╓───┤ Valkyrie ├───╖", "FFFFFF22222222FFFFFF",
     {std::string(18, ' '), "        / \\       ", "        |^|       ", "       <[|]>      ",
      std::string(18, ' ')},
     "╙P █░░ T ██░ Sp ██░╜", "FFFC44FFFEE6FFFFEE6F"},
    {"╓────┤ Falcon ├────╖", "FFFFFFF444444FFFFFFF",
     {std::string(18, ' '), "        | |       ", "       / ^ \\      ", "      <[|_|]>     ",
      std::string(18, ' ')},
     "╙P ███ T ███ Sp █░░╜", "FFFAAAFFFAAAFFFFC44F"},
    {"╓─────┤ Nemo ├─────╖", "FFFFFFFF3333FFFFFFFF",
     {std::string(18, ' '), std::string(18, ' '), "        / \\       ", "       <[^]>      ",
      std::string(18, ' ')},
     "╙P █░░ T █░░ Sp ███╜", "FFFC44FFFC44FFFFAAAF"},
};

}  // namespace

class MenuStateTest : public VirtualConsoleTest {
 protected:
  void SetUp() override {
    VirtualConsoleTest::SetUp();
    Screen().SetWrapAtEol(false);
  }

  // One main-loop pass of the menu: Input, Update, then the pace sleep that lets virtual
  // time move on to the next scripted key.
  bool Pass() {
    const bool goOn = menu.Input();
    // Update and the sleep run even when Input has asked to end, so the ending pass still adds its
    // 10 ms.
    menu.Update(g_frame);
    platform::Sleep(10);
    return goOn;
  }
  // Passes until virtual time reaches `ms`; false as soon as Input asks to end.
  bool PassUntil(std::int64_t ms) {
    // The clock is read before the pass, so a key scheduled exactly at `ms` is left for the next
    // call.
    while (Platform().Now() < ms) {
      if (!Pass()) return false;
    }
    return true;
  }

  // Declared before the menu, so the work directory is in place before the menu is built and
  // outlives it.
  ScopedWorkDir dir_;
  MenuState menu;
};

TEST_F(MenuStateTest, ArrowsWrapAroundBothWays) {
  struct Case {
    int start;
    int vk;
    int expected;
  };
  const Case cases[] = {
      {0, platform::VK_UP, 4},   {4, platform::VK_DOWN, 0}, {2, platform::VK_UP, 1},
      {2, platform::VK_DOWN, 3}, {3, platform::VK_DOWN, 4}, {1, platform::VK_UP, 0},
  };
  std::int64_t at = 0;
  for (const Case& c : cases) {
    menu.selection = c.start;
    Platform().TapAt(at, c.vk);
    // Five passes of 10 ms per case: the first acts on the key, and the later ones let the latch
    // open again before the next case's tap.
    EXPECT_TRUE(PassUntil(at + 50));
    EXPECT_EQ(menu.selection, c.expected) << "from " << c.start << " with key " << c.vk;
    at += 50;
  }
}

TEST_F(MenuStateTest, HeldKeyMovesOnceAndTheLatchWaitsForUpDownAndEnter) {
  Platform().KeyDownAt(0, platform::VK_DOWN);
  Platform().KeyDownAt(100, platform::VK_UP);      // joins while DOWN is held
  Platform().KeyUpAt(200, platform::VK_DOWN);      // UP still holds the latch
  Platform().KeyDownAt(250, platform::VK_RETURN);  // Enter while latched: no action
  Platform().KeyUpAt(300, platform::VK_UP);
  Platform().KeyUpAt(350, platform::VK_RETURN);
  Platform().TapAt(400, platform::VK_DOWN);

  // At 340 ms DOWN and UP are released and Enter alone is still down, so keyHeld being true shows
  // that Enter holds the latch too.
  EXPECT_TRUE(PassUntil(340));
  EXPECT_EQ(menu.selection, 1);
  EXPECT_TRUE(menu.keyHeld);
  EXPECT_EQ(TextAt(32, 10, 1), " ");  // no pressed mark drawn
  // Choosing a ship writes this file, so its absence shows that the latched Enter chose nothing.
  EXPECT_FALSE(std::filesystem::exists("Settings.txt"));

  EXPECT_TRUE(PassUntil(450));
  // The latch opened after the release at 350 ms, so the tap at 400 ms moves the highlight from 1
  // to 2.
  EXPECT_EQ(menu.selection, 2);
}

TEST_F(MenuStateTest, EscapeEndsEvenWhileLatchedButEnterOnExitWaitsForTheLatch) {
  // Enter pressed while DOWN still holds the latch on EXIT does nothing.
  menu.selection = 3;
  Platform().KeyDownAt(0, platform::VK_DOWN);
  Platform().KeyDownAt(50, platform::VK_RETURN);
  EXPECT_TRUE(PassUntil(100));
  EXPECT_EQ(menu.selection, 4);
  EXPECT_TRUE(menu.keyHeld);

  // ESC does not look at the latch.
  Platform().TapAt(100, platform::VK_ESCAPE);
  EXPECT_FALSE(PassUntil(200));
  // The pass that starts at 100 ms sees ESC, and its sleep brings the clock to 110; no further
  // pass ran.
  EXPECT_EQ(Platform().Now(), 110);
}

TEST_F(MenuStateTest, EnterOnExitEndsOnceTheLatchIsOpen) {
  menu.selection = 4;
  Platform().TapAt(0, platform::VK_RETURN);
  EXPECT_FALSE(Pass());
}

TEST_F(MenuStateTest, PanelsShowTheHighlightCellForCell) {
  for (int selection = 0; selection < 5; ++selection) {
    SCOPED_TRACE("selection " + std::to_string(selection));
    menu.selection = selection;
    // The screen is not cleared between rounds, so drawing must also dim the panel that was
    // highlighted in the round before.
    menu.Render();
    for (int i = 0; i < 3; ++i) {
      SCOPED_TRACE("ship panel " + std::to_string(i));
      // Ship panels are seven rows high and stacked without a gap: their tops are at rows 2, 9 and
      // 16, and the last one ends at row 22.
      const int top = 2 + 7 * i;
      const ShipPanelLook& look = kHighlighted[i];
      const bool lit = (i == selection);
      const std::string colour = lit ? "F" : "8";
      EXPECT_EQ(TextAt(31, top, 20), lit ? look.top : "╓" + Repeat("─", 18) + "╖");
      EXPECT_EQ(Foregrounds(Screen(), 31, top, 20), lit ? look.topColours : Repeat("8", 20));
      for (int k = 0; k < 5; ++k) {
        // The ship drawing is the same whether lit or not; the highlight changes its colour alone,
        // while the name tab and the stat bars appear just on the lit panel.
        EXPECT_EQ(TextAt(31, top + 1 + k, 20), "║" + look.interior[k] + "║") << "row " << k + 1;
        EXPECT_EQ(Foregrounds(Screen(), 31, top + 1 + k, 20), Repeat(colour, 20)) << "row " << k + 1;
      }
      EXPECT_EQ(TextAt(31, top + 6, 20), lit ? look.bottom : "╙" + Repeat("─", 18) + "╜");
      EXPECT_EQ(Foregrounds(Screen(), 31, top + 6, 20), lit ? look.bottomColours : Repeat("8", 20));
    }
    const struct {
      int top;
      int index;
      const char* text;
    } textPanels[] = {{24, 3, "      OPTIONS     "}, {27, 4, "       EXIT       "}};
    for (const auto& panel : textPanels) {
      const std::string colour = (panel.index == selection) ? "F" : "8";
      EXPECT_EQ(TextAt(31, panel.top, 20), "╓" + Repeat("─", 18) + "╖");
      EXPECT_EQ(TextAt(31, panel.top + 1, 20), std::string("║") + panel.text + "║");
      EXPECT_EQ(TextAt(31, panel.top + 2, 20), "╙" + Repeat("─", 18) + "╜");
      for (int row = panel.top; row < panel.top + 3; ++row) {
        EXPECT_EQ(Foregrounds(Screen(), 31, row, 20), Repeat(colour, 20)) << panel.text;
      }
    }
    for (int row = 2; row <= 29; ++row) {
      // Row 23 is the gap between the last ship panel and OPTIONS, which starts at row 24.
      if (row == 23) continue;
      // The high four bits of an attribute are the background, which stays black even on the
      // highlighted panel.
      for (int x = 31; x < 51; ++x) EXPECT_EQ(AttrAt(x, row) & 0xF0, 0) << x << "," << row;
    }
  }
}

TEST_F(MenuStateTest, MenuScreen) {
  menu.Render();
  EXPECT_EQ(TextAt(23, 38, 34), " Use your UP/DOWN keys, hit enter ");
  EXPECT_EQ(Foregrounds(Screen(), 23, 38, 34), Repeat("1", 34));
  ExpectGoldenScreen("menu", Screen().Dump());
}

TEST_F(MenuStateTest, NarrowWindowMovesTheHintButNotThePanels) {
  UsePlatform({80, 40}, {60, 40});
  Screen().SetWrapAtEol(false);
  menu.Render();
  // The hint is 34 cells wide and centred in the window: (60 - 34) / 2 = 13 here, against (80 -
  // 34) / 2 = 23 in the full-width window.
  EXPECT_EQ(TextAt(13, 38, 34), " Use your UP/DOWN keys, hit enter ");
  EXPECT_EQ(TextAt(31, 2, 20), kHighlighted[0].top);
  EXPECT_EQ(TextAt(31, 29, 1), "╙");
}

TEST_F(MenuStateTest, LoadingScreenWithAndWithoutMusic) {
  for (const bool soundOn : {true, false}) {
    SCOPED_TRACE(soundOn ? "sound on" : "sound off");
    // A new platform per round restarts the clock and empties the recorder, which the checks on
    // 1000 ms and on the sound calls rely on.
    UsePlatform({80, 40}, {80, 40});
    Screen().SetWrapAtEol(false);
    menu.soundOn = soundOn;
    menu.selection = 1;
    // Halfway through, and a key pressed during the bar that must not reach the menu.
    std::vector<std::string> halfway;
    // Enter blocks until the bar is full, so the sample has to be scheduled beforehand. With 20
    // cells in 1000 ms a cell takes 50 ms; 525 falls within the eleventh step, so 11 cells are
    // filled and 9 are not.
    Platform().CallAt(525, [&] {
      for (int row = 19; row <= 23; ++row) halfway.push_back(TextAt(28, row, 24));
      halfway.push_back(Foregrounds(Screen(), 28, 20, 24));
      halfway.push_back(Foregrounds(Screen(), 28, 22, 24));
      halfway.push_back(Foregrounds(Screen(), 28, 23, 24));
    });
    Platform().TapAt(600, platform::VK_RETURN);

    menu.Enter();

    EXPECT_EQ(Platform().Now(), 1000);
    EXPECT_EQ(Platform().Recorder().calls,
              soundOn ? std::vector<std::string>{kPlay} : std::vector<std::string>{});
    EXPECT_EQ(halfway, (std::vector<std::string>{
                           " ┌────────────────────┐ ",
                           " │" + Repeat("█", 11) + Repeat("░", 9) + "│ ",
                           " └────────────────────┘ ",
                           "  Use [ENTER] to Select ",
                           "Use [ARROW KEYS] to move",
                           "77" + Repeat("F", 11) + Repeat("8", 9) + "77",
                           "778888EEEEEEE88888888887",
                           "8888EEEEEEEEEEEE88888888",
                       }));
    EXPECT_EQ(Screen().RowText(20), std::string(80, ' '));  // cleared at the end
    // The Enter tapped at 600 ms must be gone from both the typed-key queue and the key state, or
    // the menu would choose a ship at once.
    EXPECT_FALSE(platform::KbHit());
    EXPECT_EQ(platform::GetAsyncKeyState(platform::VK_RETURN), 0);
    EXPECT_EQ(ReadFileBytes("ships1.txt").substr(0, 4), "1\n3\n");
  }
}

// The menu in the real main loop: to OPTIONS and back, then EXIT.
TEST_F(MenuStateTest, OptionsReturnToTheMenuWithOptionsHighlightedAndExitEndsTheLoop) {
  Application application;
  // The application sets up its own menu in g_states[0], so this must follow its construction; the
  // fixture's menu takes no part in the run.
  auto& runningMenu = *static_cast<MenuState*>(g_states[0]);
  // The first key comes after the 1000 ms loading screen, which drops earlier ones. Two UPs go
  // from 0 by way of 4 to 3, the OPTIONS panel.
  Platform().TapAt(1100, platform::VK_UP);
  Platform().TapAt(1150, platform::VK_UP);
  Platform().TapAt(1200, platform::VK_RETURN);
  // Held past the options screen's way out: it leaves that screen only.
  Platform().KeyDownAt(1300, platform::VK_ESCAPE);
  Platform().KeyUpAt(1450, platform::VK_ESCAPE);
  std::string optionsColours, exitColours;
  // Both start with values that the checks below reject, so the test fails if the sample never
  // runs.
  int selectionBack = -1;
  bool latchBack = true;
  Platform().CallAt(1500, [&] {
    selectionBack = runningMenu.selection;
    latchBack = runningMenu.keyHeld;
    optionsColours = Foregrounds(Screen(), 31, 25, 20);
    exitColours = Foregrounds(Screen(), 31, 28, 20);
  });
  Platform().TapAt(1600, platform::VK_DOWN);
  Platform().TapAt(1700, platform::VK_RETURN);

  application.Run();

  EXPECT_EQ(selectionBack, 3);
  EXPECT_FALSE(latchBack);
  EXPECT_EQ(optionsColours, Repeat("F", 20));
  EXPECT_EQ(exitColours, Repeat("8", 20));
  EXPECT_EQ(runningMenu.selection, 4);
  EXPECT_EQ(g_currentState, g_states[0]);
  EXPECT_GE(Platform().Now(), 1700);
  EXPECT_LT(Platform().Now(), 1720);  // the pass with EXIT is the last
  // The single play call belongs to the first arrival; coming back from the options does not start
  // the music again.
  EXPECT_EQ(Platform().Recorder().calls, std::vector<std::string>{kPlay});
}
