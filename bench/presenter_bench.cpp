// Bytes and CPU time per frame: the terminal presenter against ncurses, both drawing the
// same synthesised gameplay frames into a pseudo-terminal.
#include <benchmark/benchmark.h>
#include <ncursesw/curses.h>
#include <poll.h>
#include <pty.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <random>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/console_model.h"
#include "platform/terminal/presenter.h"

namespace {

using platform::ConsoleModel;
using platform::Coord;

constexpr Coord kSize{80, 40};
constexpr int kFrameCount = 400;

struct Sprite {
  double x, y, dx, dy;
  std::vector<std::string> art;  // code-page-437 rows
  std::uint16_t attr;
};

// A gameplay-like series: drifting stars, the player's ship, a row of enemies that move
// every few frames, shots flying up and down, and the status rows with a changing score,
// time and frame rate. Every frame starts from a cleared screen, as the game's do.
std::vector<ConsoleModel> MakeFrames() {
  std::mt19937 rng(1234);
  struct Star {
    int x;
    double y, speed;
    char glyph;
    std::uint16_t attr;
  };
  std::vector<Star> stars;
  for (int i = 0; i < 40; ++i) {
    stars.push_back({static_cast<int>(rng() % 80), static_cast<double>(rng() % 38) + 1,
                     0.05 + (rng() % 10) / 40.0, "..*\xf9"[rng() % 4],
                     static_cast<std::uint16_t>(rng() % 2 ? 0x08 : 0x07)});
  }
  Sprite player{38, 33, 0, 0, {" /^\\ ", "<[\xdb]>", " \xb0 \xb0 "}, 0x0B};
  std::vector<Sprite> enemies;
  for (int i = 0; i < 6; ++i) {
    enemies.push_back({8.0 + i * 11, 5.0 + (i % 2) * 3, (i % 2) ? 1.0 : -1.0, 0,
                       {"\\-O-/", " \xdf\xdb\xdf "}, static_cast<std::uint16_t>(0x0C + i % 3)});
  }
  Sprite boss{30, 2, 1, 0, {"<=\xdb\xdb\xdb\xdb\xdb=>", " \\\xb2\xb2\xb2\xb2\xb2/ ", "  \xdf\xdf \xdf\xdf  "}, 0x0D};
  std::vector<Sprite> shots;

  std::vector<ConsoleModel> frames;
  frames.reserve(kFrameCount);
  for (int frame = 0; frame < kFrameCount; ++frame) {
    ConsoleModel m(kSize, kSize);
    m.SetWrapAtEol(false);
    m.SetCursorVisible(false);
    auto put = [&m](int x, int y, std::uint16_t attr, const std::string& text) {
      if (y < 0 || y >= kSize.y) return;
      m.SetCursor({std::clamp(x, 0, kSize.x - 1), y});
      m.SetAttributes(attr);
      m.WriteNarrow(text);
    };
    for (Star& s : stars) {
      s.y += s.speed;
      if (s.y >= 39) s.y = 1;
      put(s.x, static_cast<int>(s.y), s.attr, std::string(1, s.glyph));
    }
    player.x = 38 + 30 * std::sin(frame / 25.0);
    if (frame % 4 == 0) shots.push_back({player.x + 2, player.y - 1, 0, -1, {"|"}, 0x0E});
    if (frame % 10 == 0) {
      for (Sprite& e : enemies) {
        e.x += e.dx;
        if (e.x < 2 || e.x > 72) e.dx = -e.dx;
        if (rng() % 3 == 0) shots.push_back({e.x + 2, e.y + 2, 0, 0.5, {"o"}, 0x0C});
      }
    }
    if (frame % 5 == 0) {
      boss.x += boss.dx;
      if (boss.x < 2 || boss.x > 66) boss.dx = -boss.dx;
    }
    for (Sprite& s : shots) s.y += s.dy;
    std::erase_if(shots, [](const Sprite& s) { return s.y < 1 || s.y > 38; });
    auto draw = [&put](const Sprite& s) {
      for (std::size_t r = 0; r < s.art.size(); ++r) {
        put(static_cast<int>(s.x), static_cast<int>(s.y) + static_cast<int>(r), s.attr, s.art[r]);
      }
    };
    for (const Sprite& s : shots) draw(s);
    for (const Sprite& e : enemies) draw(e);
    draw(boss);
    draw(player);
    put(0, 0, 0x1F, "Score: " + std::to_string(frame * 37) + "   Health: ");
    put(24, 0, 0x1A, std::string(static_cast<std::size_t>(10 - frame % 10), '\xdb'));
    put(40, 0, 0x1F, "Energy: ");
    put(48, 0, 0x1B, std::string(static_cast<std::size_t>(1 + frame % 20), '\xb2'));
    put(0, 39, 0x07, "Time: " + std::to_string(frame / 60) + "   FPS: " + std::to_string(58 + frame % 5));
    frames.push_back(std::move(m));
  }
  return frames;
}

const std::vector<ConsoleModel>& Frames() {
  static const std::vector<ConsoleModel> frames = MakeFrames();
  return frames;
}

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

void WriteAll(int fd, const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n <= 0) throw std::runtime_error("write");
    done += static_cast<std::size_t>(n);
  }
}

void BM_PresenterFrame(benchmark::State& state) {
  const auto& frames = Frames();
  CountingPty pty;
  platform::Presenter presenter(false);
  WriteAll(pty.Slave(), presenter.Render(frames[0], kSize));
  const std::uint64_t start = pty.SettledBytes();
  std::size_t i = 1;
  for (auto _ : state) {
    WriteAll(pty.Slave(), presenter.Render(frames[i], kSize));
    i = (i + 1) % frames.size();
  }
  state.counters["bytes_per_frame"] =
      benchmark::Counter(static_cast<double>(pty.SettledBytes() - start), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_PresenterFrame);

// ncurses colour number of a console colour nibble (bit 0 blue, 1 green, 2 red, 3 bright).
short CursesColour(int nibble) {
  return static_cast<short>(((nibble & 1) << 2) | (nibble & 2) | ((nibble & 4) >> 2) | (nibble & 8));
}

void BM_NcursesFrame(benchmark::State& state) {
  const auto& frames = Frames();
  CountingPty pty;
  std::setlocale(LC_ALL, "C.UTF-8");
  FILE* out = fdopen(dup(pty.Slave()), "w");
  FILE* in = fdopen(dup(pty.Slave()), "r");
  SCREEN* screen = newterm("xterm-256color", out, in);
  set_term(screen);
  start_color();
  for (int attr = 0; attr < 256; ++attr) {
    init_pair(static_cast<short>(attr + 1), CursesColour(attr & 0x0F), CursesColour(attr >> 4));
  }
  curs_set(0);
  auto draw = [](const ConsoleModel& m) {
    for (int y = 0; y < kSize.y; ++y) {
      for (int x = 0; x < kSize.x; ++x) {
        const platform::Cell& cell = m.At(x, y);
        const wchar_t text[2] = {static_cast<wchar_t>(cell.ch), 0};
        cchar_t c;
        setcchar(&c, text, A_NORMAL, static_cast<short>((cell.attr & 0xFF) + 1), nullptr);
        mvadd_wch(y, x, &c);
      }
    }
    refresh();
  };
  draw(frames[0]);
  const std::uint64_t start = pty.SettledBytes();
  std::size_t i = 1;
  for (auto _ : state) {
    draw(frames[i]);
    i = (i + 1) % frames.size();
  }
  const std::uint64_t bytes = pty.SettledBytes() - start;
  endwin();
  delscreen(screen);
  std::fclose(out);
  std::fclose(in);
  state.counters["bytes_per_frame"] =
      benchmark::Counter(static_cast<double>(bytes), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_NcursesFrame);

}  // namespace
