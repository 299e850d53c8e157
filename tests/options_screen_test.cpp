// The options screen: its entries and key latch, the sound switch, the score-file check,
// the two ways out, and the help screen.
#include <gtest/gtest.h>

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "console/console.h"
#include "menu/menu_state.h"
#include "platform/gamepad.h"
#include "platform/system.h"
#include "platform/virtual_keys.h"
#include "support/scoped_work_dir.h"
#include "support/virtual_console_test.h"

namespace {

// Plays scripted keys into MenuState::ShowOptions on the virtual platform and checks what it drew,
// when it returned and what it left behind. Each test first schedules its taps and looks at
// virtual times, then calls ShowOptions, which lives through the whole script before it returns.
// The looks run during that call and store texts or the highlighted entry for the checks after it.
// Each script therefore needs a key that leaves the screen, ESC or Back, as its end.
constexpr int kEntryRows[5] = {10, 12, 14, 16, 20};
// What the sound recorder notes when the menu music starts.
const std::string kPlay = std::string("play ") + kMenuMusic;

// Runs `run`; when it has not returned after a few seconds and `path` is a named pipe, lets
// a reader waiting on the pipe go on, so code that must never wait on one fails its test
// instead of hanging it. True when the reader had to be let go.
bool WaitedOnPipe(const std::string& path, const std::function<void()>& run) {
  // The mutex guards `finished` alone. `waited` is written by the watchdog and read only after the
  // join, so it needs no lock.
  std::mutex mutex;
  std::condition_variable done;
  bool finished = false;
  bool waited = false;
  std::thread watchdog([&] {
    std::unique_lock lock(mutex);
    // These are real seconds, not virtual ones. The predicate covers a run that finished before
    // the wait began, as well as a wake-up without a notification.
    if (done.wait_for(lock, std::chrono::seconds(5), [&] { return finished; })) return;
    // Only a pipe has a reader to let go. With an ordinary or missing file a slow run simply goes
    // on and does not count as waiting.
    if (!std::filesystem::is_fifo(path)) return;
#ifndef _WIN32
    // With a reader waiting, opening the writing end does not wait, and lets the reader on.
    const int fd = open(path.c_str(), O_WRONLY | O_NONBLOCK);
    // Without a reader this kind of open fails, so a valid descriptor proves that someone has the
    // pipe open for reading. Closing it then gives that reader an end of file.
    if (fd >= 0) {
      waited = true;
      close(fd);
    }
#endif
  });
  run();
  {
    // Set under the lock, so the change cannot slip in between the watchdog's check of the flag
    // and its going to sleep, which would lose the notification.
    std::lock_guard lock(mutex);
    finished = true;
  }
  done.notify_one();
  watchdog.join();
  return waited;
}

}  // namespace

class OptionsScreenTest : public VirtualConsoleTest {
 protected:
  void SetUp() override {
    VirtualConsoleTest::SetUp();
    Screen().SetWrapAtEol(false);
  }
  // A new platform and menu for the next case of a table.
  void Fresh() {
    UsePlatform({80, 40}, {80, 40});
    Screen().SetWrapAtEol(false);
    menu = MenuState();
    // The looks append to this vector, so entries left from an earlier case would spoil the
    // comparison.
    highlights.clear();
  }

  // The entry drawn highlighted (a yellow '<' at column 52), -1 for none, -2 for several.
  int Highlighted() {
    int found = -1;
    for (int i = 0; i < 5; ++i) {
      // The mask keeps the foreground half of the attribute, so the background does not matter. An
      // entry that is not highlighted has a blank in this column, like " Sound " in the toggle
      // test.
      if (TextAt(52, kEntryRows[i], 1) == "<" && (AttrAt(52, kEntryRows[i]) & 0x0F) == 0x0E) {
        // A second match ends the search at once, so an old highlight that was not erased cannot
        // pass for a correct one.
        if (found != -1) return -2;
        found = i;
      }
    }
    return found;
  }
  // Has to be called before ShowOptions, since the look runs inside that call when the clock
  // reaches `ms`. Results are appended in the order of their times.
  void NoteHighlightAt(std::int64_t ms) {
    Platform().CallAt(ms, [this] { highlights.push_back(Highlighted()); });
  }
  bool HelpShown() { return TextAt(3, 10, 23) == "Hi, Welcome to Varnholt"; }

  ScopedWorkDir dir_;
  MenuState menu;
  std::vector<int> highlights;
};

TEST_F(OptionsScreenTest, ArrowsWrapAroundAndEachPressMovesOnce) {
  struct Step {
    int vk;
    int expected;
    const char* text;
  };
  // The highlight starts at entry 0, so the first UP wraps to 4 and the DOWN after it wraps back
  // to 0. The remaining steps walk through every entry and wrap both ways again.
  const Step steps[] = {
      {platform::VK_UP, 4, "<Back> "},         {platform::VK_DOWN, 0, "<HighScores>"},
      {platform::VK_DOWN, 1, "<Sound>"},       {platform::VK_DOWN, 2, "<Reset High Scores> "},
      {platform::VK_DOWN, 3, "<Readme/Help>"}, {platform::VK_DOWN, 4, "<Back> "},
      {platform::VK_DOWN, 0, "<HighScores>"},  {platform::VK_UP, 4, "<Back> "},
  };
  std::vector<std::string> texts, expectedTexts;
  std::vector<int> expected;
  std::int64_t at = 10;
  for (const Step& step : steps) {
    Platform().TapAt(at, step.vk);
    // `step` refers into the `steps` array, which is still alive when ShowOptions runs this look.
    Platform().CallAt(at + 5, [this, &texts, &step] {
      const int i = Highlighted();
      highlights.push_back(i);
      // The length of the expected text decides how many cells are read, so the blank after
      // "<Back>" is compared too. Without a single highlight `i` is negative and must not index
      // the rows; the empty text keeps both lists the same length.
      texts.push_back(i >= 0 ? TextAt(52, kEntryRows[i], static_cast<int>(std::strlen(step.text))) : "");
    });
    expected.push_back(step.expected);
    expectedTexts.push_back(step.text);
    at += 10;
  }
  // Eight steps at 10 to 80 leave `at` at 90, after the last look at 85.
  Platform().TapAt(at, platform::VK_ESCAPE);
  menu.ShowOptions();
  EXPECT_EQ(highlights, expected);
  EXPECT_EQ(texts, expectedTexts);
}

TEST_F(OptionsScreenTest, OptionsScreen) {
  std::string dump;
  // Taken before any key goes down, so the golden screen shows the state on entry.
  Platform().CallAt(5, [&] { dump = Screen().Dump(); });
  Platform().TapAt(10, platform::VK_ESCAPE);
  menu.ShowOptions();
  ExpectGoldenScreen("options", dump);
}

TEST_F(OptionsScreenTest, OnePressOfIOpensHelpFromEveryEntry) {
  for (int start = 0; start < 5; ++start) {
    SCOPED_TRACE("from entry " + std::to_string(start));
    Fresh();
    // Entry 4 needs the most taps, at 10, 20, 30 and 40, all well before the look at 90.
    for (int k = 0; k < start; ++k) Platform().TapAt(10 + 10 * k, platform::VK_DOWN);
    NoteHighlightAt(90);
    Platform().KeyDownAt(100, 'I');
    Platform().KeyUpAt(105, 'I');  // released while the help screen waits
    bool helpShown = false;
    Platform().CallAt(150, [&] { helpShown = HelpShown(); });
    Platform().TapAt(200, platform::VK_SPACE);  // the help screen's key
    NoteHighlightAt(250);
    Platform().TapAt(300, platform::VK_ESCAPE);
    menu.ShowOptions();

    EXPECT_EQ(highlights, (std::vector<int>{start, 3}));
    EXPECT_TRUE(helpShown);
    // ESC at 300 plus the 100 ms that leaving takes.
    EXPECT_EQ(Platform().Now(), 300 + 100);
  }
}

TEST_F(OptionsScreenTest, LatchOpensOnlyWhenUpDownAndEnterAreAllUp) {
  // DOWN moves to entry 1 and closes the latch. At 30 RETURN and UP are still down, at 40 RETURN
  // alone, and at 50 the last key comes up. Only then can the tap at 60 move on to entry 2.
  Platform().KeyDownAt(10, platform::VK_DOWN);     // to Sound, held
  Platform().KeyDownAt(20, platform::VK_RETURN);   // latched: the sound stays on
  Platform().KeyDownAt(25, platform::VK_UP);       // latched: no move
  Platform().KeyUpAt(30, platform::VK_DOWN);
  NoteHighlightAt(35);
  Platform().KeyUpAt(40, platform::VK_UP);
  NoteHighlightAt(45);
  Platform().KeyUpAt(50, platform::VK_RETURN);
  Platform().TapAt(60, platform::VK_DOWN);
  NoteHighlightAt(65);
  Platform().TapAt(100, platform::VK_ESCAPE);
  menu.ShowOptions();

  EXPECT_EQ(highlights, (std::vector<int>{1, 1, 2}));
  EXPECT_TRUE(menu.soundOn);
  // An empty list also rules out a sound switched off and on again, which `soundOn` alone would
  // not show.
  EXPECT_TRUE(Platform().Recorder().calls.empty());
}

TEST_F(OptionsScreenTest, EscapeLeavesAtOnceAndBackClearsFirst) {
  using Script = std::function<void(platform::VirtualPlatform&)>;
  struct Case {
    const char* what;
    Script script;
    std::int64_t lookAt;  // during the last 100 ms before returning
    bool optionsStillDrawn;
    std::int64_t returnsAt;
    std::vector<int> highlights;
  };
  // Leaving takes 100 ms from the key that does it: ESC at 10 returns at 110, Back at 30 returns
  // at 130. A key still held makes it longer: ESC pressed at 10 and released at 300 returns at
  // 300.
  const Case cases[] = {
      {"ESC", [](auto& p) { p.TapAt(10, platform::VK_ESCAPE); }, 60, true, 110, {}},
      {"Back",
       [](auto& p) {
         p.TapAt(10, platform::VK_UP);
         p.TapAt(30, platform::VK_RETURN);
       },
       80, false, 130, {}},
      {"ESC pressed while DOWN holds the latch",
       [this](auto& p) {
         p.KeyDownAt(10, platform::VK_DOWN);
         // Ignored because DOWN still holds the latch, so the look at 50 finds the screen open
         // with Sound highlighted.
         p.KeyDownAt(20, platform::VK_ESCAPE);
         NoteHighlightAt(50);
         p.KeyUpAt(60, platform::VK_DOWN);  // ESC, still down, keeps the latch
         p.KeyUpAt(120, platform::VK_ESCAPE);
         p.TapAt(200, platform::VK_ESCAPE);  // a press of its own leaves
       },
       150, true, 300, {1}},
      {"ESC held past the way out",  // the menu must not see it and end the program
       [](auto& p) {
         p.KeyDownAt(10, platform::VK_ESCAPE);
         p.KeyUpAt(300, platform::VK_ESCAPE);
       },
       60, true, 300, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Fresh();
    // Both values differ from the ones expected at the end, 3 and false, so the checks below pass
    // only if ShowOptions sets them.
    menu.keyHeld = true;
    menu.selection = 1;
    c.script(Platform());
    bool optionsDrawn = false, backdropDrawn = false;
    Platform().CallAt(c.lookAt, [&] {
      optionsDrawn = TextAt(52, 8, 7) == "Options";
      // One character in the top row is enough. This must hold after Back too, which clears the
      // options but leaves the backdrop up during the pause.
      backdropDrawn = Screen().RowText(0) != std::string(80, ' ');
    });
    menu.ShowOptions();

    EXPECT_EQ(Platform().Now(), c.returnsAt);
    EXPECT_EQ(optionsDrawn, c.optionsStillDrawn);
    EXPECT_TRUE(backdropDrawn);
    EXPECT_EQ(highlights, c.highlights);
    EXPECT_EQ(menu.selection, 3);
    EXPECT_FALSE(menu.keyHeld);
    for (int row = 0; row < 40; ++row) EXPECT_EQ(Screen().RowText(row), std::string(80, ' ')) << row;
    // A key left waiting here would reach the menu as a fresh press.
    EXPECT_FALSE(platform::KbHit());
    EXPECT_EQ(platform::GetAsyncKeyState(platform::VK_ESCAPE), 0);
  }
}

TEST_F(OptionsScreenTest, SoundToggledTwiceStopsThenRestartsTheMusic) {
  Platform().TapAt(10, platform::VK_DOWN);
  Platform().TapAt(30, platform::VK_RETURN);
  std::vector<std::string> seen;
  auto look = [&](std::int64_t at) {
    Platform().CallAt(at, [&] {
      // Joins the 13 cells with one colour digit for each, so a single comparison covers both text
      // and colours.
      seen.push_back(TextAt(52, 12, 13) + "|" + Foregrounds(Screen(), 52, 12, 13));
    });
  };
  look(40);  // during the toggle's pause
  look(90);  // redrawn
  Platform().TapAt(100, platform::VK_RETURN);
  look(110);
  Platform().TapAt(200, platform::VK_ESCAPE);
  bool onAfterFirst = true;
  // Lies between the two presses at 30 and 100, so it sees the state after the first toggle only.
  Platform().CallAt(60, [&] { onAfterFirst = menu.soundOn; });
  menu.ShowOptions();

  EXPECT_FALSE(onAfterFirst);
  EXPECT_TRUE(menu.soundOn);
  EXPECT_EQ(Platform().Recorder().calls, (std::vector<std::string>{"stop", kPlay}));
  // Seven cells of label and six of state. The label turns from 4 to E when highlighted, while the
  // state stays B; during the pause after a press the label is drawn without its highlight.
  EXPECT_EQ(seen, (std::vector<std::string>{
                      " Sound  OFF  |4444444BBBBBB",
                      "<Sound> OFF  |EEEEEEEBBBBBB",
                      " Sound  ON   |4444444BBBBBB",
                  }));
}

TEST_F(OptionsScreenTest, ScoreFileCheckReadsButNeverChangesTheFile) {
  std::string records;
  // 104 bytes are two records of 52. The values include zero and bytes above 127, which a
  // text-minded read or write could damage.
  for (int i = 0; i < 104; ++i) records += static_cast<char>(i * 7);
  struct Case {
    const char* what;
    std::function<bool()> make;  // false: this system cannot make it
    bool prompts;                // the file was read, and the check waits for a key
  };
  const std::vector<Case> cases = {
      {"with scores.bin", [&] { WriteFileBytes("scores.bin", records); return true; }, true},
      {"without scores.bin", [] { return true; }, false},
#ifndef _WIN32
      // No writer: a plain open for reading would wait for one for ever.
      {"a named pipe as scores.bin", [] { return mkfifo("scores.bin", 0600) == 0; }, false},
#endif
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Fresh();
    // Clears away what the previous case made. Otherwise "without scores.bin" would still find the
    // file, and mkfifo fails on a name that exists.
    std::filesystem::remove("scores.bin");
    ASSERT_TRUE(c.make());
    Platform().TapAt(10, platform::VK_DOWN);
    Platform().TapAt(20, platform::VK_DOWN);
    Platform().TapAt(30, platform::VK_RETURN);
    std::string message, prompt;
    Platform().CallAt(50, [&] {
      message = TextAt(58, 20, 18);
      prompt = TextAt(0, 21, 27);
    });
    // Answers the prompt where there is one. Where there is none the tap changes nothing, and
    // every case returns at 200.
    Platform().TapAt(70, platform::VK_SPACE);
    Platform().TapAt(100, platform::VK_ESCAPE);
    // Asks for the status of the name only. Opening the pipe to see whether it is there could
    // block the test itself.
    const bool existed = std::filesystem::exists(std::filesystem::symlink_status("scores.bin"));
    EXPECT_FALSE(WaitedOnPipe("scores.bin", [&] { menu.ShowOptions(); }))
        << "the check waited for a writer of the pipe";

    EXPECT_EQ(message, "reading from file ");
    EXPECT_EQ(prompt == "Press a key to go on . . . ", c.prompts);
    // The check may neither delete the file nor create one that was missing.
    EXPECT_EQ(std::filesystem::exists(std::filesystem::symlink_status("scores.bin")), existed);
    // Only the case with a real file is read back; reading the pipe here would wait for a writer.
    if (c.prompts) {
      EXPECT_EQ(ReadFileBytes("scores.bin"), records);
    }
    EXPECT_EQ(Platform().Now(), 200);
  }
}

TEST_F(OptionsScreenTest, HelpScreenKeepsEveryLineReadable) {
  // Two UPs from entry 0 go to 4 and then to 3, which is shorter than three DOWNs.
  Platform().TapAt(10, platform::VK_UP);
  Platform().TapAt(20, platform::VK_UP);  // Readme/Help
  Platform().TapAt(30, platform::VK_RETURN);
  std::string dump;
  std::vector<std::string> rows, colours;
  Platform().CallAt(50, [&] {
    dump = Screen().Dump();
    for (int row = 0; row < 40; ++row) rows.push_back(Screen().RowText(row));
    colours = {Foregrounds(Screen(), 3, 10, 23), Foregrounds(Screen(), 3, 12, 10),
               Foregrounds(Screen(), 3, 14, 29), Foregrounds(Screen(), 0, 15, 52)};
  });
  bool optionsBack = false;
  Platform().TapAt(100, platform::VK_SPACE);
  // Closing help must lead back to the options with its own entry still highlighted.
  Platform().CallAt(150, [&] { optionsBack = TextAt(52, 8, 7) == "Options" && Highlighted() == 3; });
  Platform().TapAt(200, platform::VK_ESCAPE);
  menu.ShowOptions();

  // Also shows that the look at 50 ran; without it the indexes below would reach into an empty
  // vector.
  ASSERT_EQ(rows.size(), 40u);
  EXPECT_EQ(rows[10].substr(0, 26), "   Hi, Welcome to Varnholt");
  EXPECT_EQ(rows[12].substr(0, 13), "   Controls :");
  EXPECT_EQ(rows[14].substr(0, 32), "   Use the [arrows] and [SPACE],");
  EXPECT_EQ(rows[15].substr(0, 52), "The game will advance once all the enemies are dead.");
  EXPECT_EQ(rows[15].find_first_not_of(' ', 52), std::string::npos);
  EXPECT_EQ(colours, (std::vector<std::string>{std::string(23, '8'), std::string(10, 'F'),
                                               std::string(29, '7'), std::string(52, '7')}));

  // The cheats line, the credit and the input mode each have a row of their own below.
  auto rowOf = [&](const std::string& text) {
    for (int row = 16; row < 40; ++row) {
      const std::string& line = rows[static_cast<std::size_t>(row)];
      const auto at = line.find(text);
      // The text has to be the first thing on its row, with only blanks after it, so a row shared
      // with another line does not count.
      if (at != std::string::npos && line.find_first_not_of(' ') == at &&
          line.find_first_not_of(' ', at + text.size()) == std::string::npos) {
        return row;
      }
    }
    // Not found also fails the order checks below, and `cheats + 1` is then 0, still a valid row.
    return -1;
  };
  const int cheats = rowOf("In-game cheats are activated with the F1, F2, F3 keys.");
  const int mode = rowOf("Keyboard input: virtual");
  EXPECT_GT(cheats, 15);
  EXPECT_GT(mode, cheats + 1);  // the credit line between them
  EXPECT_NE(rows[static_cast<std::size_t>(cheats + 1)].find_first_not_of(' '), std::string::npos);
  EXPECT_GT(rowOf("Press a key to go on . . . "), mode);

  EXPECT_TRUE(optionsBack);
  ExpectGoldenScreen("help", dump);
}

TEST_F(OptionsScreenTest, HelpScreenNamesTheConnectedPad) {
  // The last two bytes are one letter in UTF-8. Each byte is replaced by itself, hence two
  // question marks in the expected row.
  platform::SetGamepadName("Varnholt Test Pad \xC3\xA9");
  Platform().TapAt(10, platform::VK_UP);
  Platform().TapAt(20, platform::VK_UP);  // Readme/Help
  Platform().TapAt(30, platform::VK_RETURN);
  std::vector<std::string> rows;
  Platform().CallAt(50, [&] {
    for (int row = 0; row < 40; ++row) rows.push_back(Screen().RowText(row));
  });
  Platform().TapAt(100, platform::VK_SPACE);
  Platform().TapAt(200, platform::VK_ESCAPE);
  menu.ShowOptions();
  // A name's bytes outside printable ASCII show as '?', so the row keeps its cells.
  EXPECT_NE(std::find_if(rows.begin(), rows.end(),
                         [](const std::string& row) {
                           // Searching backwards from position 0 is a test for a prefix, so
                           // whatever follows the name on the row is left open.
                           return row.rfind("   Gamepad: Varnholt Test Pad ??", 0) == 0;
                         }),
            rows.end());
}
