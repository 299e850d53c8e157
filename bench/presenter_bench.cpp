// Bytes and CPU time per frame of the terminal presenter against ncurses, both drawing the
// same recorded gameplay frames into an 80 x 40 pseudo-terminal; and the cost of a pass of
// the real program in a pseudo-terminal: CPU time and read()/write() calls per pass.
#include <benchmark/benchmark.h>
#include <ncursesw/curses.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "console/application.h"
#include "console/base_state.h"
#include "console/console.h"
#include "game/game_state.h"
#include "game/next_wave.h"
#include "objects/base_object.h"
#include "objects/valkyrie.h"
#include "platform/console_model.h"
#include "platform/system.h"
#include "platform/terminal/presenter.h"
#include "platform/virtual/virtual_platform.h"
#include "platform/virtual_keys.h"
#include "pty_program.h"

namespace {

using platform::ConsoleModel;
using platform::Coord;

constexpr Coord kSize{80, 40};

// ---------------------------------------------------------------------------------------
// Recorded frames: every screen a terminal would be shown, from a seeded game.

// The virtual platform, keeping a copy of the console at every presentation that shows
// something new.
class RecordingPlatform : public platform::VirtualPlatform {
 public:
  void Present() override {
    VirtualPlatform::Present();
    if (Console().Revision() == recorded_) return;
    recorded_ = Console().Revision();
    frames.push_back(Console());
  }
  std::vector<ConsoleModel> frames;

 private:
  std::uint64_t recorded_ = std::numeric_limits<std::uint64_t>::max();
};

// Stands in for the menu, should the ship be lost.
class IdleState : public BaseState {
 public:
  bool Input() override { return true; }
  void Update(int) override {}
  void Render() override {}
  void Enter() override {}
  void Exit() override {}
};

// Rounds of about five seconds from `at`: the gun held while the ship sweeps across the
// field a column per tap, keypad shots on the way, then a pause in the firing.
void ScriptFiring(platform::VirtualPlatform& p, std::int64_t at, int rounds) {
  using namespace platform;
  for (int round = 0; round < rounds; ++round) {
    const bool right = round % 2 == 0;
    p.KeyDownAt(at, VK_SPACE);
    for (int step = 0; step < 75; ++step) p.TapAt(at + step * 60, right ? 'D' : 'A');
    p.TapAt(at + 1000, VK_NUMPAD5);
    p.TapAt(at + 2000, right ? VK_NUMPAD9 : VK_NUMPAD7);
    p.TapAt(at + 3000, VK_NUMPAD4);
    p.KeyUpAt(at + 4500, VK_SPACE);
    at += 5200;
  }
}

// Plays `passes` frame passes of the wave that follows level `cleared`, recording what is
// presented (the wave's banner, every pass, every explosion stroke).
void RecordWave(RecordingPlatform& p, int cleared, int passes) {
  GameState game;
  IdleState menu;
  g_states[0] = &menu;
  g_states[1] = &game;
  g_currentState = &game;
  DeleteObjects(g_objects);
  g_objects.push_back(new Valkyrie(38, 30, " / \\\n |^| \n<[|]>", 10, 0, "Ace"));
  ScriptFiring(p, p.Now(), passes / 400 + 1);
  NextWave(cleared);
  game.level = cleared + 1;
  for (int pass = 0; pass < passes && g_currentState == &game; ++pass) RunFramePass();
  DeleteObjects(g_objects);
  g_states[0] = g_states[1] = nullptr;
  g_currentState = nullptr;
}

// The second wave (three enemies) and a boss wave, 1500 passes each, from seed 2024.
std::vector<ConsoleModel> RecordFrames() {
  RecordingPlatform p;
  platform::Install(&p);
  CaptureConsole();
  p.SetTimeLimit(std::numeric_limits<std::int64_t>::max() / 2);
  g_console->SetWrapAtEol(false);
  g_console->SetCursorVisible(false);
  platform::Srand(2024);
  RecordWave(p, 1, 1500);
  RecordWave(p, 3, 1500);
  platform::Install(nullptr);
  return std::move(p.frames);
}

const std::vector<ConsoleModel>& Frames() {
  static const std::vector<ConsoleModel> frames = RecordFrames();
  return frames;
}

// A digest of every recorded cell, so that two builds can be seen to replay the same frames.
double FramesDigest() {
  std::uint32_t hash = 2166136261u;
  for (const ConsoleModel& frame : Frames()) {
    for (int y = 0; y < kSize.y; ++y) {
      for (int x = 0; x < kSize.x; ++x) {
        hash = (hash ^ frame.At(x, y).ch) * 16777619u;
        hash = (hash ^ frame.At(x, y).attr) * 16777619u;
      }
    }
  }
  return static_cast<double>(hash);
}

// ---------------------------------------------------------------------------------------
// Replaying into a pseudo-terminal.

// A pseudo-terminal whose master side is read and counted by a thread, so writes to the
// slave never block.
class CountingPty {
 public:
  CountingPty() {
    winsize ws{};
    ws.ws_col = static_cast<unsigned short>(kSize.x);
    ws.ws_row = static_cast<unsigned short>(kSize.y);
    if (openpty(&master_, &slave_, nullptr, nullptr, &ws) != 0) throw std::runtime_error("openpty");
    termios raw{};
    tcgetattr(slave_, &raw);
    cfmakeraw(&raw);
    tcsetattr(slave_, TCSANOW, &raw);
    reader_ = std::thread([this] {
      char buffer[65536];
      for (;;) {
        pollfd p{master_, POLLIN, 0};
        if (poll(&p, 1, 20) <= 0) {
          if (stop_) return;
          continue;
        }
        const ssize_t n = read(master_, buffer, sizeof buffer);
        if (n <= 0) return;
        bytes_ += static_cast<std::uint64_t>(n);
      }
    });
  }
  ~CountingPty() {
    stop_ = true;
    reader_.join();
    close(master_);
    close(slave_);
  }
  int Slave() const { return slave_; }
  // The bytes read so far, once everything written has arrived.
  std::uint64_t SettledBytes() const {
    std::uint64_t seen = bytes_;
    for (;;) {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
      if (bytes_ == seen) return seen;
      seen = bytes_;
    }
  }

 private:
  int master_ = -1;
  int slave_ = -1;
  std::atomic<bool> stop_{false};
  std::atomic<std::uint64_t> bytes_{0};
  std::thread reader_;
};

void WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = write(fd, bytes.data(), bytes.size());
    if (n <= 0) throw std::runtime_error("write");
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
}

double ThreadCpuUs() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) * 1e6 + static_cast<double>(ts.tv_nsec) / 1e3;
}

// One iteration replays every recorded frame; the counters are per frame.
void ReportPerFrame(benchmark::State& state, std::uint64_t bytes, double cpuUs) {
  const double frames = static_cast<double>(state.iterations() * Frames().size());
  static const double digest = FramesDigest();
  state.counters["frames"] = static_cast<double>(Frames().size());
  state.counters["frames_digest"] = digest;
  state.counters["bytes_per_frame"] = static_cast<double>(bytes) / frames;
  state.counters["cpu_us_per_frame"] = cpuUs / frames;
}

// The presenter as the terminal backend runs it: with exact colours the backend first sets
// the terminal's palette, and the frames are the same 16-colour stream.
std::string Start(platform::Presenter& presenter, bool truecolor, const ConsoleModel& first) {
  return (truecolor ? platform::ClassicPaletteSequence() : std::string()) +
         presenter.Render(first, kSize);
}

void BM_PresenterFrame(benchmark::State& state) {
  const bool truecolor = state.range(0) != 0;
  const auto& frames = Frames();
  CountingPty pty;
  platform::Presenter presenter;
  WriteAll(pty.Slave(), Start(presenter, truecolor, frames.back()));
  const std::uint64_t start = pty.SettledBytes();
  double cpu = 0;
  for (auto _ : state) {
    const double before = ThreadCpuUs();
    for (const ConsoleModel& frame : frames) WriteAll(pty.Slave(), presenter.Render(frame, kSize));
    cpu += ThreadCpuUs() - before;
  }
  ReportPerFrame(state, pty.SettledBytes() - start, cpu);
}
BENCHMARK(BM_PresenterFrame)->ArgName("truecolor")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The presenter's own share of that: the same frames, the bytes made but not written.
void BM_PresenterRenderOnly(benchmark::State& state) {
  const auto& frames = Frames();
  platform::Presenter presenter;
  Start(presenter, false, frames.back());
  std::uint64_t bytes = 0;
  double cpu = 0;
  for (auto _ : state) {
    const double before = ThreadCpuUs();
    for (const ConsoleModel& frame : frames) bytes += presenter.Render(frame, kSize).size();
    cpu += ThreadCpuUs() - before;
  }
  ReportPerFrame(state, bytes, cpu);
}
BENCHMARK(BM_PresenterRenderOnly)->Unit(benchmark::kMillisecond);

// ncurses colour number of a console colour nibble (bit 0 blue, 1 green, 2 red, 3 bright).
int CursesColour(int nibble) {
  return ((nibble & 1) << 2) | (nibble & 2) | ((nibble & 4) >> 2) | (nibble & 8);
}

// The classic console palette as direct-colour RGB numbers.
int DirectColour(int nibble) {
  static constexpr int kRgb[16] = {0x000000, 0x000080, 0x008000, 0x008080, 0x800000, 0x800080,
                                   0x808000, 0xC0C0C0, 0x808080, 0x0000FF, 0x00FF00, 0x00FFFF,
                                   0xFF0000, 0xFF00FF, 0xFFFF00, 0xFFFFFF};
  return kRgb[nibble];
}

// ncurses as a curses game is written: erase, draw what the frame has (every cell that is
// not a blank on the black background), refresh. 16 colours through xterm-256color, exact
// RGB through xterm-direct.
void BM_NcursesFrame(benchmark::State& state) {
  const bool truecolor = state.range(0) != 0;
  const auto& frames = Frames();
  CountingPty pty;
  std::setlocale(LC_ALL, "C.UTF-8");
  FILE* out = fdopen(dup(pty.Slave()), "w");
  FILE* in = fdopen(dup(pty.Slave()), "r");
  SCREEN* screen = newterm(truecolor ? "xterm-direct" : "xterm-256color", out, in);
  if (screen == nullptr) {
    state.SkipWithError("no terminfo entry");
    std::fclose(out);
    std::fclose(in);
    return;
  }
  set_term(screen);
  start_color();
  for (int attr = 0; attr < 256; ++attr) {
    const int fg = attr & 0x0F;
    const int bg = attr >> 4;
    if (truecolor) {
      init_extended_pair(attr + 1, DirectColour(fg), DirectColour(bg));
    } else {
      init_extended_pair(attr + 1, CursesColour(fg), CursesColour(bg));
    }
  }
  curs_set(0);
  cchar_t background;
  const wchar_t space[2] = {L' ', 0};
  const int blankPair = 0x07 + 1;
  setcchar(&background, space, A_NORMAL, 0, &blankPair);
  wbkgrndset(stdscr, &background);
  auto draw = [](const ConsoleModel& m) {
    erase();
    for (int y = 0; y < kSize.y; ++y) {
      for (int x = 0; x < kSize.x; ++x) {
        const platform::Cell& cell = m.At(x, y);
        const bool blank = cell.ch == U' ' || cell.ch == 0;
        if (blank && (cell.attr & 0xF0) == 0) continue;
        const wchar_t text[2] = {static_cast<wchar_t>(blank ? U' ' : cell.ch), 0};
        const int pair = (cell.attr & 0xFF) + 1;
        cchar_t c;
        setcchar(&c, text, A_NORMAL, 0, &pair);
        mvadd_wch(y, x, &c);
      }
    }
    refresh();
  };
  draw(frames.back());
  const std::uint64_t start = pty.SettledBytes();
  double cpu = 0;
  for (auto _ : state) {
    const double before = ThreadCpuUs();
    for (const ConsoleModel& frame : frames) draw(frame);
    cpu += ThreadCpuUs() - before;
  }
  const std::uint64_t bytes = pty.SettledBytes() - start;
  endwin();
  delscreen(screen);
  std::fclose(out);
  std::fclose(in);
  ReportPerFrame(state, bytes, cpu);
}
BENCHMARK(BM_NcursesFrame)->ArgName("truecolor")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// ---------------------------------------------------------------------------------------
// The real program in a pseudo-terminal, played by a script as a kitty terminal would
// deliver it.

std::size_t Count(std::string_view text, std::string_view what) {
  std::size_t n = 0;
  for (std::size_t at = text.find(what); at != std::string_view::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// The read and write system calls the process has made so far (/proc/<pid>/io).
struct SystemCalls {
  double reads = 0;
  double writes = 0;
};
SystemCalls SystemCallsOf(pid_t pid) {
  std::ifstream io("/proc/" + std::to_string(pid) + "/io");
  SystemCalls calls;
  std::string key;
  double value = 0;
  while (io >> key >> value) {
    if (key == "syscr:") calls.reads = value;
    if (key == "syscw:") calls.writes = value;
  }
  return calls;
}

// The times the program's main thread has blocked so far (/proc/<pid>/status). In play it
// blocks only in its sleeps (a pass's own, and an explosion's strokes, which each sleep and
// show a frame as a pass does), so this counts passes, also those that send no frame
// because nothing on screen changed.
double SleepsOf(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  constexpr std::string_view kKey = "voluntary_ctxt_switches:";
  while (std::getline(status, line)) {
    if (line.starts_with(kKey)) return std::stod(line.substr(kKey.size()));
  }
  return 0;
}

double ProcessCpuUs(pid_t pid) {
  clockid_t clock{};
  if (clock_getcpuclockid(pid, &clock) != 0) return 0;
  timespec ts{};
  clock_gettime(clock, &ts);
  return static_cast<double>(ts.tv_sec) * 1e6 + static_cast<double>(ts.tv_nsec) / 1e3;
}

class ProgramInPty {
 public:
  explicit ProgramInPty(const std::string& binary, std::vector<std::string> argv = {"varnholt"})
      : pty_(kSize.x, kSize.y, "varnholt-bench") {
    pty_.Start({.file = binary,
                .argv = std::move(argv),
                .environment = {{"TERM", "xterm-kitty"}, {"COLORTERM", "truecolor"}}});
  }
  // Asks the program to end, and gives it five seconds before the pty kills it.
  ~ProgramInPty() {
    kill(pty_.Pid(), SIGTERM);
    const std::int64_t deadline = NowMs() + 5000;
    while (!pty_.Exited() && NowMs() <= deadline) Pump(10);
  }

  // Takes in what the program wrote for up to `ms`, answering its terminal queries as a
  // kitty terminal does.
  void Pump(int ms) {
    const std::int64_t until = NowMs() + ms;
    do {
      const std::optional<std::string> chunk =
          pty_.Read(static_cast<int>(std::max<std::int64_t>(0, until - NowMs())));
      if (!chunk) return;
      if (chunk->empty()) continue;
      out_.append(*chunk);
      if (!answered_ && out_.find("\x1b[c") != std::string::npos) {
        Send("\x1b[?0u\x1b[?62;22c");
        answered_ = true;
      }
    } while (NowMs() < until);
  }
  // Waits for `text` in the output from `from` on, sending `keys` every second meanwhile.
  bool WaitFor(std::string_view text, std::string_view keys = {}) {
    const std::int64_t deadline = NowMs() + 30'000;
    std::int64_t nextSend = 0;
    while (out_.find(text, mark_) == std::string::npos) {
      if (NowMs() > deadline) return false;
      if (!keys.empty() && NowMs() >= nextSend) {
        Send(keys);
        nextSend = NowMs() + 1000;
      }
      Pump(5);
    }
    mark_ = out_.size();
    return true;
  }
  void Send(std::string_view bytes) {
    if (!pty_.Send(bytes)) throw std::runtime_error("write to pty");
  }
  pid_t Pid() const { return pty_.Pid(); }
  const std::string& Output() const { return out_; }

 private:
  PtyProgram pty_;
  std::string out_;
  std::size_t mark_ = 0;
  bool answered_ = false;
};

// The CPU time a bare 10 ms sleep costs this machine (the kernel's timer, the switch away
// and back), measured in a thread of its own for as long as the object lives, so that it
// sees the same load as the pass it is taken out of.
class SleepCost {
 public:
  SleepCost()
      : thread_([this] {
          const double before = ThreadCpuUs();
          int sleeps = 0;
          while (!stop_.load()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            ++sleeps;
          }
          costUs_ = (ThreadCpuUs() - before) / sleeps;
        }) {}
  // Per sleep, over the object's life.
  double Stop() {
    stop_.store(true);
    thread_.join();
    return costUs_;
  }

 private:
  std::atomic<bool> stop_{false};
  double costUs_ = 0;
  std::thread thread_;
};

// Kitty keyboard protocol reports: a press with the text it types, a release.
std::string Press(int code) { return "\x1b[" + std::to_string(code) + ";;" + std::to_string(code) + "u"; }
std::string Release(int code) { return "\x1b[" + std::to_string(code) + ";1:3u"; }
std::string Tap(int code) { return Press(code) + Release(code); }

// Ten seconds of play, measured: the gun held (for the game), the ship sweeping. A pass has
// one sleep, whose own cost is taken out in cpu_us_outside_sleep; a frame is a pass's
// output (its synchronized-output opening), which a pass that changes nothing on screen
// does not send.
void MeasurePlay(ProgramInPty& run, benchmark::State& state) {
  run.Send("\x1b[32u");
  run.Pump(200);

  const std::size_t framesBefore = Count(run.Output(), "\x1b[?2026h");
  const SystemCalls callsBefore = SystemCallsOf(run.Pid());
  const double sleepsBefore = SleepsOf(run.Pid());
  const double cpuBefore = ProcessCpuUs(run.Pid());
  const std::int64_t startMs = NowMs();
  SleepCost sleepCost;
  for (int step = 0; NowMs() - startMs < 10'000; ++step) {
    const int key = (step / 40) % 2 == 0 ? 'd' : 'a';
    run.Send(Press(key));
    run.Pump(40);
    run.Send(Release(key));
    run.Pump(20);
  }
  const double cpu = ProcessCpuUs(run.Pid()) - cpuBefore;
  const double passes = SleepsOf(run.Pid()) - sleepsBefore;
  const double sleepUs = sleepCost.Stop();
  const SystemCalls callsAfter = SystemCallsOf(run.Pid());
  const double seconds = static_cast<double>(NowMs() - startMs) / 1000.0;
  run.Pump(50);
  const double frames = static_cast<double>(Count(run.Output(), "\x1b[?2026h") - framesBefore);
  state.counters["passes_per_s"] = passes / seconds;
  state.counters["frames_per_s"] = frames / seconds;
  state.counters["cpu_us_per_pass"] = cpu / passes;
  state.counters["sleep_cpu_us"] = sleepUs;
  state.counters["cpu_us_outside_sleep"] = cpu / passes - sleepUs;
  state.counters["reads_per_pass"] = (callsAfter.reads - callsBefore.reads) / passes;
  state.counters["writes_per_pass"] = (callsAfter.writes - callsBefore.writes) / passes;
  run.Send(Release(' '));
}

// Through the start-up, the menu and the call sign into a game with the enemies made
// powerless, then the measured play.
void BM_RealBackendPass(benchmark::State& state, const std::string& binary) {
  for (auto _ : state) {
    ProgramInPty run(binary);
    const bool started = run.WaitFor("Press", {}) && run.WaitFor("Call Sign", Tap(13)) &&
                         (run.Send(Tap('a') + Tap('c') + Tap('e') + "\x1b[13u\x1b[13;1:3u"),
                          run.WaitFor("Time:"));
    if (!started) {
      state.SkipWithError("the game did not start");
      return;
    }
    run.Send("\x1b[13~\x1b[13;1:3~");  // F3: enemies powerless
    run.Pump(2000);
    MeasurePlay(run, state);
  }
}

// The presenter's output for the recorded frames, one after another, in a file that lives
// as long as the benchmark.
class FramesFile {
 public:
  FramesFile() {
    char name[] = "/tmp/varnholt-frames-XXXXXX";
    const int fd = mkstemp(name);
    if (fd < 0) throw std::runtime_error("mkstemp");
    path_ = name;
    platform::Presenter presenter;
    std::string bytes;
    for (const ConsoleModel& frame : Frames()) bytes += presenter.Render(frame, kSize);
    WriteAll(fd, bytes);
    close(fd);
  }
  ~FramesFile() { unlink(path_.c_str()); }
  const std::string& Path() const { return path_; }

 private:
  std::string path_;
};

// The same play given to pass_floor, which only writes the game's recorded frames, sleeps
// and reads, one of each per pass: what the kernel alone costs a pass on this machine.
void BM_PassFloor(benchmark::State& state) {
  static const FramesFile frames;
  for (auto _ : state) {
    ProgramInPty run(VARNHOLT_PASS_FLOOR, {"pass_floor", frames.Path()});
    run.Pump(2000);
    MeasurePlay(run, state);
  }
}

// The program built with this benchmark, and the one named by VARNHOLT_BASELINE_BINARY
// (another build, for a comparison in the same run). Each plays several times: with
// --benchmark_enable_random_interleaving=true the two builds take turns, so a change in
// the machine's load falls on both.
const bool g_registered = [] {
  constexpr int kPlays = 3;
  benchmark::RegisterBenchmark("BM_RealBackendPass/this_build", BM_RealBackendPass,
                               std::string(VARNHOLT_BINARY))
      ->Iterations(1)
      ->Repetitions(kPlays)
      ->Unit(benchmark::kSecond);
  if (const char* baseline = std::getenv("VARNHOLT_BASELINE_BINARY"); baseline != nullptr && *baseline) {
    benchmark::RegisterBenchmark("BM_RealBackendPass/baseline", BM_RealBackendPass, std::string(baseline))
        ->Iterations(1)
        ->Repetitions(kPlays)
        ->Unit(benchmark::kSecond);
  }
  benchmark::RegisterBenchmark("BM_RealBackendPass/floor", BM_PassFloor)
      ->Iterations(1)
      ->Repetitions(kPlays)
      ->Unit(benchmark::kSecond);
  return true;
}();

}  // namespace
