// Recording a run and replaying it: a scripted game on the virtual backend is recorded,
// replayed screen for screen, changed and caught, cut short and still replayed; the file
// format keeps every kind of event; bad recordings are refused before anything plays.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <variant>
#include <vector>

#include "console/base_state.h"
#include "console/program.h"
#include "platform/recording_format.h"
#include "platform/recording_platform.h"
#include "platform/replay_platform.h"
#include "platform/run_plan.h"
#include "platform/virtual/virtual_platform.h"
#include "platform/virtual_keys.h"
#include "support/scoped_work_dir.h"
#include "support/virtual_console_test.h"

namespace fs = std::filesystem;
using namespace platform;
using recording::Event;
using recording::Kind;

namespace {

// Records a scripted game, runs the program again from the recording, and compares the two.
// ScriptGame schedules the keys on a ScreenLog, Record runs the program on it through a
// RecordingPlatform into a file, Load parses that file, and Replay runs the program on a
// ReplayPlatform and hands back the stop, if there was one. The format tests play no game: they
// encode events by hand and parse them, or give bad files to RunPlan. Runs share the program's
// global state, so Record and Replay reset it after each one.
constexpr char kVersion[] = "test";

// A virtual backend that keeps a fingerprint of the screen at every presentation.
class ScreenLog : public VirtualPlatform {
 public:
  // The base class presents first, and the dump follows. Hashes keep the list small; std::hash is
  // only sure to repeat within one execution, so the values may be compared here but not stored
  // for later.
  void Present() override {
    VirtualPlatform::Present();
    screens.push_back(std::hash<std::string>{}(Console().Dump()));
  }
  std::vector<std::size_t> screens;
  // The script's look at the program, every quarter second until the game is over.
  std::function<void()> watch;
  // Stays true once set. Without it the watch would take the menu before the game for the menu
  // after it.
  bool gameSeen = false;
};

// One game of Valkyrie with fire, a move and the points-for-nothing cheat, left to the
// enemies; then the high-score browser exports the top three as "best" and the menu's
// EXIT ends the program.
void ScriptGame(ScreenLog& p) {
  // The TypeOnWait texts stand in the order in which the program asks: the start-up prompt, the
  // call sign, the game over. The other keys are set to fixed virtual times.
  p.TypeOnWait(" ");  // the start-up prompt
  p.TapAt(2000, VK_RETURN);
  p.TypeOnWait("Ace\n");
  p.KeyDownAt(5000, VK_SPACE);
  p.HoldAt(5500, VK_LEFT, 700);
  p.KeyUpAt(8000, VK_SPACE);
  p.TapAt(9000, VK_F2);
  p.TypeOnWait(" ");  // the game over
  // The function reschedules itself through `p.watch`, so it has to be stored in `p`, and `p` must
  // outlive the run.
  p.watch = [&p] {
    if (g_currentState != nullptr && g_currentState == g_states[1]) p.gameSeen = true;
    if (!p.gameSeen || g_currentState != g_states[0]) {
      p.CallAt(p.Now() + 250, p.watch);
      return;
    }
    // How long the game lasts depends on the enemies, so the remaining keys are timed from the
    // moment the menu is back. The 2000 ms take them past its loading bar.
    std::int64_t at = p.Now() + 2000;
    // Valkyrie is still highlighted, so three DOWNs reach OPTIONS. The first RETURN opens it and
    // the second opens HighScores. Each tap adds its 100 ms before use, so the first one falls at
    // 2100 ms from now.
    for (const int vk : {VK_DOWN, VK_DOWN, VK_DOWN, VK_RETURN, VK_RETURN}) p.TapAt(at += 100, vk);
    // Extra time for the pause with which the browser opens.
    at += 200;
    p.TapAt(at += 100, 'S');
    p.TypeAt(at += 100, "3\n");
    p.TypeAt(at += 100, "best\n");
    p.TypeAt(at += 100, " ");
    for (const int vk : {VK_LEFT, VK_RETURN}) p.TapAt(at += 100, vk);
    at += 200;
    for (const int vk : {VK_UP, VK_RETURN}) p.TapAt(at += 100, vk);
    at += 200;
    for (const int vk : {VK_DOWN, VK_RETURN}) p.TapAt(at += 100, vk);
  };
  p.CallAt(250, p.watch);
  // Turns a run that gets stuck into a ScriptEnded instead of a test that never ends.
  p.SetTimeLimit(20LL * 60 * 1000);
}

class RecordingTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetProcessState(); }
  void TearDown() override {
    ResetProcessState();
    // The platforms are local to the tests and helpers, so no pointer to one may stay installed.
    Install(nullptr);
  }

  // Plays the script on `log` under a recording, to `path`; true when the program ended.
  bool Record(ScreenLog& log, const fs::path& path) {
    std::FILE* out = std::fopen(path.string().c_str(), "wb");
    EXPECT_NE(out, nullptr);
    bool ended = false;
    {
      // The inner block makes sure the recorder is destroyed before the file it writes to is
      // closed.
      RecordingPlatform recorder(log, out, kVersion);
      try {
        RunProgram(recorder);
        // Reached only when the program returns by itself. A run stopped by ScriptEnded skips it,
        // and its recording loads with `finished` false.
        recorder.End();
        ended = true;
      } catch (const ScriptEnded&) {
      }
    }
    std::fclose(out);
    ResetProcessState();
    return ended;
  }

  recording::Recording Load(const fs::path& path) {
    auto loaded = recording::LoadRecording(path, kVersion);
    if (auto* problem = std::get_if<std::string>(&loaded)) ADD_FAILURE() << *problem;
    // After a reported problem the variant holds no recording, so this throws and ends the test
    // there.
    return std::get<recording::Recording>(loaded);
  }

  // Replays `recording` shown on `shown` (or unseen); the stop, when there was one.
  std::optional<ReplayStop> Replay(const recording::Recording& recording, Platform* shown,
                                   std::vector<GameResult>* games = nullptr) {
    ReplayPlatform replay(recording, shown);
    std::optional<ReplayStop> stop;
    try {
      RunProgram(replay);
      // Inside the try, so a stop raised at the program's end is returned like one raised during
      // the run.
      replay.ProgramEnded();
    } catch (const ReplayStop& s) {
      // Copied, because the caught exception is gone once the handler ends.
      stop = s;
    }
    // Read while the replay still exists, and after a stop too, so the games finished before it
    // are not lost.
    if (games != nullptr) *games = replay.Games();
    ResetProcessState();
    return stop;
  }

  ScopedWorkDir dir_;
};

TEST_F(RecordingTest, AReplayShowsTheRecordedRunScreenForScreenAndWritesNoFile) {
  ScreenLog played;
  ScriptGame(played);
  const fs::path file = dir_.Path() / "run.rec";
  ASSERT_TRUE(Record(played, file));
  const std::string scores = ReadFileBytes("scores.bin");
  // One record of 52 bytes: the working directory had no score file, so the table holds just this
  // game.
  ASSERT_EQ(scores.size(), 52u);
  const recording::Recording recording = Load(file);
  EXPECT_TRUE(recording.finished);

  // Somewhere else, with a score table of other games: the replay reads the recorded one.
  ScopedWorkDir elsewhere;
  WriteFileBytes("scores.bin", std::string(52 * 3, 'x'));
  ScreenLog shown;
  std::vector<GameResult> games;
  const std::optional<ReplayStop> stop = Replay(recording, &shown, &games);
  // The streamed text is evaluated only when the check fails, so an empty `stop` is not
  // dereferenced.
  EXPECT_FALSE(stop) << stop->what();
  // Compares the number and order of presentations as well as their content.
  EXPECT_EQ(shown.screens, played.screens);
  ASSERT_EQ(games.size(), 1u);
  EXPECT_EQ(games[0].callSign, "Ace");
  EXPECT_EQ(games[0].ship, "Valkyrie");
  EXPECT_GT(games[0].score, 0);
  // Its virtual clock moved with the recorded sleeps and waits.
  EXPECT_GT(shown.Now(), 20'000);
  std::vector<std::string> files;
  for (const auto& entry : fs::directory_iterator(".")) files.push_back(entry.path().filename().string());
  // The recorded run wrote settings, scores and an export. None of these may appear here; the one
  // file is the table put there above.
  EXPECT_EQ(files, std::vector<std::string>{"scores.bin"});
  EXPECT_EQ(ReadFileBytes("scores.bin"), std::string(52 * 3, 'x'));

  // Unseen, the same game.
  std::vector<GameResult> fast;
  // With no platform to show on there are no screens to compare, so the results of the game stand
  // in for them.
  EXPECT_FALSE(Replay(recording, nullptr, &fast));
  EXPECT_EQ(fast, games);
}

TEST_F(RecordingTest, AChangedEventIsReportedWithThePassWhereTheReplayLeftTheRun) {
  ScreenLog played;
  ScriptGame(played);
  const fs::path file = dir_.Path() / "run.rec";
  ASSERT_TRUE(Record(played, file));
  const recording::Recording original = Load(file);

  // Each change is made to one event; the replay must leave the run at that event's pass
  // or later, and say where.
  struct Change {
    const char* what;
    std::function<bool(std::vector<Event>&, std::size_t)> apply;  // true: changed event i
    const char* expected;                                        // in the message
  };
  // Builds a test for the last `kind` event ahead of the next `before` event. For Clock, Clock,
  // GameOver the first Clock meets the second and is turned down; the second gets to GameOver and
  // is taken. Both kinds are captured by value because the returned function outlives this call.
  const auto lastBefore = [](Kind kind, Kind before) {
    return [kind, before](std::vector<Event>& events, std::size_t i) {
      if (events[i].kind != kind) return false;
      for (std::size_t j = i + 1; j < events.size() && events[j].kind != before; ++j) {
        if (events[j].kind == kind) return false;
      }
      return true;
    };
  };
  const Change changes[] = {
      {"the cheat key becomes another", [](std::vector<Event>& events, std::size_t i) {
         if (events[i].vk != VK_F2 || events[i].kind != Kind::Press) return false;
         events[i].vk = VK_F1;
         return true;
       }, "at pass "},
      {"the call sign typed differs", [](std::vector<Event>& events, std::size_t i) {
         if (events[i].kind != Kind::PressTyping || events[i].ch != 'A') return false;
         // The call sign becomes "Bce", which the program then saves, so the settings written no
         // longer match the recorded write.
         events[i].ch = 'B';
         return true;
       }, "other bytes to Settings.txt"},
      {"the clock before the game over", [lastBefore](std::vector<Event>& events, std::size_t i) {
         if (!lastBefore(Kind::Clock, Kind::GameOver)(events, i)) return false;
         // Only the last reading before the end of the game is moved, so the result is what
         // differs from the recorded one.
         events[i].value += 100;
         return true;
       }, "game 1 ended with"},
      {"the score file read holds a game", [](std::vector<Event>& events, std::size_t i) {
         if (events[i].kind != Kind::FileRead || events[i].name != "scores.bin") return false;
         // 52 bytes are one whole record, so the program reads a table with one game in it and
         // later writes a different one.
         events[i].read = {FileRead::Read, std::string(52, '\0'), {}};
         // The event now brings bytes of its own, so it may no longer stand for the content
         // already known.
         events[i].sameAsKnown = false;
         return true;
       }, "other bytes to scores.bin"},
  };
  for (const Change& change : changes) {
    SCOPED_TRACE(change.what);
    // Works on a copy, so every case differs from the recorded run in one event only.
    recording::Recording changed = original;
    std::optional<std::uint64_t> changedPass;
    // The loop ends at the first event changed, and the pass of that event is kept for the check
    // below.
    for (std::size_t i = 0; i < changed.events.size() && !changedPass; ++i) {
      if (change.apply(changed.events, i)) changedPass = changed.events[i].at.pass;
    }
    ASSERT_TRUE(changedPass);
    const std::optional<ReplayStop> stop = Replay(changed, nullptr);
    ASSERT_TRUE(stop);
    EXPECT_EQ(stop->why, ReplayStop::Why::Diverged);
    const std::string message = stop->what();
    EXPECT_NE(message.find(change.expected), std::string::npos) << message;
    const std::size_t at = message.find("at pass ");
    ASSERT_NE(at, std::string::npos) << message;
    // Skips the eight characters of "at pass " to read the number. A change may show its effect
    // only some passes later, but never before its own pass.
    EXPECT_GE(std::stoull(message.substr(at + 8)), *changedPass) << message;
  }
}

TEST_F(RecordingTest, ARunCutShortIsKeptUpToItsLastPassesAndReplaysThatFar) {
  ScreenLog played;
  ScriptGame(played);
  // Has to follow ScriptGame, which sets a limit of 20 minutes. 15 seconds come after the cheat
  // key at 9000.
  played.SetTimeLimit(15'000);  // the run stops mid-game, as at a crash
  const fs::path file = dir_.Path() / "cut.rec";
  ASSERT_FALSE(Record(played, file));
  const recording::Recording recording = Load(file);
  EXPECT_FALSE(recording.finished);

  ScreenLog shown;
  const std::optional<ReplayStop> stop = Replay(recording, &shown);
  ASSERT_TRUE(stop);
  EXPECT_EQ(stop->why, ReplayStop::Why::RecordingEnds) << stop->what();
  // Every screen up to the last marked passes, and at most those of a few passes more.
  ASSERT_LE(shown.screens.size(), played.screens.size());
  // At most 30 screens may be missing. The sizes are unsigned, so 30 is added on this side instead
  // of being subtracted on the other, where it could wrap round.
  EXPECT_GE(shown.screens.size() + 30, played.screens.size());
  // Reads as many screens from `played` as `shown` has, which is why the size check above must
  // stop the test when it fails.
  EXPECT_TRUE(std::equal(shown.screens.begin(), shown.screens.end(), played.screens.begin()));
}

TEST(RecordingFormatTest, EveryKindOfEventReadsBackAsWritten) {
  std::vector<Event> events;
  // An event of `kind` at `at`, with what `fill` sets.
  const auto add = [&events](Kind kind, recording::Position at,
                             const std::function<void(Event&)>& fill = [](Event&) {}) {
    Event event;
    event.kind = kind;
    event.at = at;
    fill(event);
    events.push_back(std::move(event));
  };
  const auto read = [](const char* name, FileRead::Status status, std::string bytes,
                       std::string reason, bool same) {
    // Captures copies, since the returned function is used after the arguments are gone.
    return [=](Event& e) {
      e.name = name;
      e.read = {status, bytes, reason};
      e.sameAsKnown = same;
    };
  };
  add(Kind::Window, {0, 0}, [](Event& e) { e.window = {132, 50}; });
  const auto clock = [](bool monotonic, std::int64_t value) {
    return [=](Event& e) {
      e.monotonic = monotonic;
      e.value = value;
    };
  };
  add(Kind::Clock, {0, 3}, clock(false, 1'766'000'000));
  add(Kind::Press, {1, 1}, [](Event& e) { e.vk = VK_LEFT; });
  // Shares its position with the press before it, so two events at one place must both survive, in
  // order. The code is negative, which has to come back as -1.
  add(Kind::Press, {1, 1}, [](Event& e) { e.vk = -1; });
  add(Kind::PressTyping, {1, 2}, [](Event& e) {
    e.vk = 0xDE;
    e.ch = 0xE9;
  });
  add(Kind::Repeat, {4, 1}, [](Event& e) { e.vk = VK_LEFT; });
  add(Kind::RepeatTyping, {4, 1}, [](Event& e) {
    e.vk = VK_SPACE;
    e.ch = ' ';
  });
  add(Kind::EndTap, {19, 1}, [](Event& e) { e.vk = VK_SPACE; });
  add(Kind::Release, {20, 1}, [](Event& e) { e.vk = VK_LEFT; });
  add(Kind::Clock, {5000, 9}, clock(false, 1'765'999'990));  // the wall clock set back
  add(Kind::Clock, {5000, 10}, clock(true, 123456789));
  // The wall clock went back by 10 and a monotonic reading came in between; this value must still
  // come out as itself.
  add(Kind::Clock, {5000, 11}, clock(false, 1'766'000'001));
  add(Kind::Waited, {5001, 0}, [](Event& e) { e.value = 100; });
  // The length is given because the bytes begin with a NUL, at which a plain C string would end.
  add(Kind::FileRead, {5001, 200}, read("scores.bin", FileRead::Read, std::string("\0\x01\xff", 3), "", false));
  // A read of content already known carries no bytes, just the flag.
  add(Kind::FileRead, {5001, 201}, read("scores.bin", FileRead::Read, "", "", true));
  add(Kind::FileRead, {5001, 202}, read("Settings.txt", FileRead::Missing, "", "", false));
  // A failed read keeps both the part that was read and the reason.
  add(Kind::FileRead, {5001, 203}, read("ships1.txt", FileRead::Failed, "par", "Permission denied", false));
  add(Kind::FileWrite, {5002, 1}, [](Event& e) {
    e.name = "best.txt";
    e.written = true;
    e.hash = 0x0123456789ABCDEFull;
  });
  // `written` stays false here, and the reason says why.
  add(Kind::FileWrite, {5002, 2}, [](Event& e) {
    e.name = "full.txt";
    e.hash = 1;
    e.reason = "No space left on device";
  });
  add(Kind::FileLock, {5002, 3}, [](Event& e) {
    e.name = "scores.bin";
    e.written = true;
  });
  add(Kind::FileLock, {5002, 4}, [](Event& e) {
    e.name = "Settings.txt";
    e.reason = "another copy of the game kept it locked";
  });
  add(Kind::GameOver, {5003, 7}, [](Event& e) { e.game = {"Ace", "Falcon", -5, 90}; });
  add(Kind::Mark, {5013, 0});
  add(Kind::End, {5013, 1});

  std::string bytes = recording::EncodeHeader({kVersion, "legacy keys", "fire with NumLock on"});
  recording::Encoder encoder;
  for (const Event& event : events) encoder.Append(event, bytes);
  auto parsed = recording::ParseRecording(bytes, kVersion);
  ASSERT_TRUE(std::holds_alternative<recording::Recording>(parsed)) << std::get<std::string>(parsed);
  const recording::Recording& recording = std::get<recording::Recording>(parsed);
  EXPECT_EQ(recording.header.keysName, "legacy keys");
  EXPECT_EQ(recording.header.keysKeypad, "fire with NumLock on");
  EXPECT_TRUE(recording.finished);
  ASSERT_EQ(recording.events.size(), events.size());
  for (std::size_t i = 0; i < events.size(); ++i) {
    // Every field is compared, even those that the event's kind does not use, so a value left over
    // from another event would show up.
    const Event& want = events[i];
    const Event& got = recording.events[i];
    SCOPED_TRACE(i);
    EXPECT_EQ(got.kind, want.kind);
    EXPECT_EQ(got.at, want.at);
    EXPECT_EQ(got.vk, want.vk);
    EXPECT_EQ(got.ch, want.ch);
    EXPECT_EQ(got.value, want.value);
    EXPECT_EQ(got.monotonic, want.monotonic);
    EXPECT_EQ(got.window, want.window);
    EXPECT_EQ(got.name, want.name);
    EXPECT_EQ(got.read.status, want.read.status);
    EXPECT_EQ(got.read.bytes, want.read.bytes);
    EXPECT_EQ(got.read.reason, want.read.reason);
    EXPECT_EQ(got.sameAsKnown, want.sameAsKnown);
    EXPECT_EQ(got.written, want.written);
    EXPECT_EQ(got.hash, want.hash);
    EXPECT_EQ(got.reason, want.reason);
    EXPECT_EQ(got.game, want.game);
  }
}

// The bad recordings: each is refused with one line and exit 2, and nothing is played.
TEST(BadRecordingTest, IsRefusedInOneLineWithExit2AndNothingPlays) {
  ScopedWorkDir dir;
  const std::string header = recording::EncodeHeader({kVersion, "virtual", "fire"});
  // A short but whole recording of a header, a window and an end. The cases below cut it or add to
  // it.
  std::string finished = header;
  recording::Encoder encoder;
  Event window;
  window.kind = Kind::Window;
  window.window = {80, 40};
  encoder.Append(window, finished);
  Event end;
  end.kind = Kind::End;
  end.at = {3, 1};
  encoder.Append(end, finished);

  struct Case {
    const char* name;
    std::function<void(const fs::path&)> make;
    const char* expected;
  };
  // Returns a maker that holds its own copy of the content, NUL bytes included, and writes it when
  // the case runs.
  const auto bytes = [](std::string content) {
    return [content](const fs::path& path) { WriteFileBytes(path, content); };
  };
  const Case cases[] = {
      {"missing", [](const fs::path&) {}, "there is no such file"},
      {"a directory", [](const fs::path& path) { fs::create_directory(path); }, "cannot be read"},
      {"empty", bytes(""), "it is not a recording"},
      {"text", bytes("Ace\tFalcon\t2500\t90\r\n"), "it is not a recording"},
      {"another format", bytes("varnholt recording 2\nprogram test\n"), "a format this program does not read"},
      {"another version", bytes(recording::EncodeHeader({"0.0.1", "virtual", "fire"})), "recorded by version 0.0.1"},
      {"header cut", bytes(header.substr(0, header.size() - 3)), "header is cut short"},
      {"cut within an event", bytes(finished.substr(0, finished.size() - 1)), "cut short within the event"},
      {"cut within a text", bytes(header + std::string("\x09\x01\x0ascores.b", 11)), "cut short within the event"},
      {"unknown event", bytes(header + "\x0f\x00"), "unknown event"},
      {"damaged event", bytes(header + std::string("\x08\x00\x00\x00", 4)), "damaged event"},
      {"events after the end", bytes(finished + std::string("\x0d\x00", 2)), "goes on after its end"},
      {"too large", [](const fs::path& path) {
         // Stretching an empty file gives one byte more than the limit without building that much
         // content in memory.
         WriteFileBytes(path, "");
         fs::resize_file(path, recording::kMaxRecordingBytes + 1);
       }, "too large"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path path = dir.Path() / (std::string(c.name) + ".rec");
    c.make(path);
    // Showing the replay or running it fast makes no difference: the refusal has to be the same.
    for (const CommandLine command : {CommandLine::Replay, CommandLine::ReplayFast}) {
      ::testing::internal::CaptureStderr();
      // The capture spans just the constructor, so loading the file and printing the message must
      // both happen there.
      RunPlan plan({command, path.string()}, kVersion);
      const std::string said = ::testing::internal::GetCapturedStderr();
      // Has to end the test on failure, because the next line dereferences the result.
      ASSERT_TRUE(plan.Refused());
      EXPECT_EQ(*plan.Refused(), 2);
      // The first line break must also be the last character, which makes the message exactly one
      // line.
      EXPECT_EQ(said.find('\n'), said.size() - 1) << said;
      EXPECT_NE(said.find(c.expected), std::string::npos) << said;
      EXPECT_NE(said.find(path.string()), std::string::npos) << said;
    }
  }
}

TEST(BadRecordingTest, ARecordingNeverGoesOverOneOfTheGamesFiles) {
  ScopedWorkDir dir;
  WriteFileBytes("scores.bin", "kept");
  ::testing::internal::CaptureStderr();
  // The "./" spells the name differently from the game's own, so comparing the bare text would not
  // be enough to recognise the file.
  RunPlan plan({CommandLine::Record, "./scores.bin"}, kVersion);
  const std::string said = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(plan.Refused(), 2);
  EXPECT_NE(said.find("one of the game's own files"), std::string::npos) << said;
  // Opening the file for writing would already have emptied it, so the refusal has to come before
  // that.
  EXPECT_EQ(ReadFileBytes("scores.bin"), "kept");
}

}  // namespace
