// The least a pass of the game can cost in a terminal: a program that in every pass only
// writes a frame, sleeps 10 ms and reads the terminal's input, as the game's pass does, and
// computes nothing. presenter_bench plays it in a pseudo-terminal beside the game, so the
// two figures come from the same run.
//
// Usage: pass_floor <file of frames>. The file holds the frames the game's presenter wrote
// for the recorded play, each beginning with the synchronized-output opening; they are
// written in turn, over and over, until the program is ended by a signal.
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace {

constexpr std::string_view kFrameOpening = "\x1b[?2026h";

std::vector<std::string_view> SplitFrames(std::string_view all) {
  std::vector<std::string_view> frames;
  std::size_t at = all.find(kFrameOpening);
  while (at != std::string_view::npos) {
    const std::size_t next = all.find(kFrameOpening, at + 1);
    frames.push_back(all.substr(at, next == std::string_view::npos ? all.size() - at : next - at));
    at = next;
  }
  return frames;
}

bool WriteAll(std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = write(STDOUT_FILENO, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: pass_floor <file of frames>\n");
    return 2;
  }
  std::ifstream file(argv[1], std::ios::binary);
  const std::string all((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  const std::vector<std::string_view> frames = SplitFrames(all);
  if (frames.empty()) {
    std::fprintf(stderr, "pass_floor: no frames in %s\n", argv[1]);
    return 2;
  }
  // The game's terminal settings: raw, output untranslated, reads that return at once.
  termios tty{};
  if (tcgetattr(STDIN_FILENO, &tty) != 0) {
    std::perror("pass_floor: tcgetattr");
    return 2;
  }
  cfmakeraw(&tty);
  tty.c_cc[VMIN] = 0;
  tty.c_cc[VTIME] = 0;
  tcsetattr(STDIN_FILENO, TCSANOW, &tty);

  char input[4096];
  for (std::size_t pass = 0;; ++pass) {
    if (!WriteAll(frames[pass % frames.size()])) return 1;
    // The game's sleep: to a deadline on the steady clock.
    std::this_thread::sleep_until(std::chrono::steady_clock::now() + std::chrono::milliseconds(10));
    if (read(STDIN_FILENO, input, sizeof input) < 0 && errno != EINTR && errno != EAGAIN) return 1;
  }
}
