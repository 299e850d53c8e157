// The state switch, the main loop's pass order, start-up and shutdown.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "console/application.h"
#include "console/base_state.h"
#include "console/console.h"
#include "console/program.h"
#include "platform/system.h"
#include "platform/virtual_keys.h"
#include "support/scoped_work_dir.h"
#include "support/virtual_console_test.h"

namespace {

// Records every call with the frame and the virtual time it saw.
class RecordingState : public BaseState {
 public:
  // The log is held by reference and shared by both states, so calls on the menu and the game land
  // in one list in the order they happen.
  RecordingState(std::string name, std::vector<std::string>& log) : name_(std::move(name)), log_(log) {}
  bool Input() override {
    log_.push_back(name_ + ".Input");
    // An empty hook counts as false, so a state without one returns true and the loop goes on. The
    // call is logged first, so whatever the hook triggers appears after ".Input".
    if (onInput) return onInput();
    return true;
  }
  void Update(int frame) override { log_.push_back(name_ + ".Update " + std::to_string(frame)); }
  void Render() override { log_.push_back(name_ + ".Render"); }
  void Enter() override { log_.push_back(name_ + ".Enter"); }
  void Exit() override { log_.push_back(name_ + ".Exit"); }
  std::function<bool()> onInput;

 private:
  std::string name_;
  std::vector<std::string>& log_;
};

}  // namespace

class ApplicationTest : public VirtualConsoleTest {
 protected:
  // The states are swapped between construction and Run, so the loop starts in the recording menu.
  // The slots hold raw pointers: the old states are deleted before being overwritten, and the
  // arguments must come from new.
  void RunWith(RecordingState* menu, RecordingState* game) {
    Application application;
    delete g_states[0];
    delete g_states[1];
    g_states[0] = menu;
    g_states[1] = game;
    application.Run();
  }
  std::vector<std::string> log;
};

TEST_F(ApplicationTest, FalseInputStillUpdatesRendersSleepsAndCountsTheFrame) {
  auto* menu = new RecordingState("menu", log);
  auto* game = new RecordingState("game", log);
  int passes = 0;
  // The counter gives 1 < 2 on the first pass and 2 < 2 on the second, so the loop makes exactly
  // two passes.
  menu->onInput = [&] { return ++passes < 2; };
  const auto before = Platform().Now();
  RunWith(menu, game);
  // The second pass still updates and renders after its false Input. The exact comparison also
  // shows that leaving the loop does not call Exit.
  EXPECT_EQ(log, (std::vector<std::string>{"menu.Enter", "menu.Input", "menu.Update 0", "menu.Render",
                                           "menu.Input", "menu.Update 1", "menu.Render"}));
  EXPECT_EQ(g_frame, 2);
  // Two passes at 10 each: the last one sleeps too.
  EXPECT_EQ(Platform().Now() - before, 20);
}

TEST_F(ApplicationTest, SwitchInInputUpdatesAndRendersTheNewStateInTheSamePass) {
  auto* menu = new RecordingState("menu", log);
  auto* game = new RecordingState("game", log);
  menu->onInput = [&] {
    ChangeState(1);
    return true;
  };
  game->onInput = [] { return false; };
  // A start value other than 0 shows that neither Run nor the switch resets the counter: the new
  // state sees 7, then 8.
  g_frame = 7;
  RunWith(menu, game);
  // The game gets no Input in the pass that switched to it. Its first Input comes one pass later
  // and ends the loop.
  EXPECT_EQ(log, (std::vector<std::string>{"menu.Enter", "menu.Input", "menu.Exit", "game.Enter",
                                           "game.Update 7", "game.Render", "game.Input", "game.Update 8",
                                           "game.Render"}));
}

TEST_F(ApplicationTest, RenderRunsUnderTheWindowLockOnAFreshlyClearedScreen) {
  struct Seen {
    bool locked = false;
    bool blank = false;
  } seen;
  struct Probe : RecordingState {
    Probe(std::vector<std::string>& log, Seen& seen) : RecordingState("menu", log), seen(seen) {}
    // Dirties the screen between Input and Render. Without this text the blank check in Render
    // would pass even if the loop never cleared.
    void Update(int) override { platform::ConsoleOut() << "left over"; }
    void Render() override {
      seen.locked = platform::Current().Locked();
      seen.blank = g_console->At(0, 0).ch == U' ';
    }
    Seen& seen;
  };
  auto* menu = new Probe(log, seen);
  menu->onInput = [] { return false; };
  RunWith(menu, new RecordingState("game", log));
  EXPECT_TRUE(seen.locked);
  EXPECT_TRUE(seen.blank);
  EXPECT_FALSE(Platform().Locked());
}

// The whole program writes the ship file when the menu arrives: keep it out of the build tree.
class ProgramTest : public VirtualConsoleTest {
 protected:
  ScopedWorkDir workDir;
};

TEST_F(ProgramTest, StartUpShowsTheDemonstrationAndShutdownRestoresTheCursor) {
  // RunProgram returns after the demonstration has gone from the screen, so these checks are
  // scheduled beforehand and run inside it.
  Platform().CallAt(0, [this] {
    // The demonstration runs before anything else: "hi!", an empty row, "1" and the prompt.
    EXPECT_EQ(TextAt(0, 0, 3), "hi!");
    EXPECT_EQ(Screen().RowText(1), std::string(80, ' '));
    EXPECT_EQ(TextAt(0, 2, 7), "1Press ");
  });
  // Answers the demonstration's "Press" prompt, which would otherwise wait with no key scripted.
  Platform().TypeOnWait(" ");
  Platform().TapAt(1100, platform::VK_ESCAPE);  // after the menu's one-second loading bar
  EXPECT_EQ(RunProgram(Platform()), 0);
  // Column 24 is (80 - 31) / 2 rounded down, and 39 is the window's last row.
  EXPECT_EQ(Screen().Cursor(), (platform::Coord{24, 39}));
  EXPECT_TRUE(Screen().CursorVisible());
  EXPECT_FALSE(Screen().WrapAtEol());
  EXPECT_EQ(g_states[0], nullptr);
}

TEST_F(ProgramTest, SmallLargestWindowShrinksTheWindowButNotTheBuffer) {
  UsePlatform({80, 40}, {70, 30});
  Platform().TypeOnWait(" ");
  Platform().TapAt(1100, platform::VK_ESCAPE);  // after the menu's one-second loading bar
  EXPECT_EQ(RunProgram(Platform()), 0);
  EXPECT_EQ(Screen().BufferSize(), (platform::Coord{80, 40}));
  // Window edges are inclusive, so 0 to 69 is 70 columns and 0 to 29 is 30 rows.
  EXPECT_EQ(Screen().Window(), (platform::WindowRect{0, 0, 69, 29}));
  // The position follows the window, not the buffer: (70 - 31) / 2 gives column 19, on row 29
  // rather than 39.
  EXPECT_EQ(Screen().Cursor(), (platform::Coord{(70 - 31) / 2, 29}));
}
