// The game's OS services, implemented over the installed platform.
#include "platform/system.h"

#include <stdexcept>
#include <streambuf>
#include <string>
#include <vector>

#include "platform/cp437.h"
#include "platform/platform.h"
#include "platform/virtual_keys.h"

namespace platform {
namespace {

Platform* g_platform = nullptr;
std::uint32_t g_randState = 1;

// Narrow output: every byte goes straight to the console model, so narrow and wide
// writes interleave in program order.
class NarrowConsoleBuf : public std::streambuf {
 protected:
  int_type overflow(int_type ch) override {
    if (traits_type::eq_int_type(ch, traits_type::eof())) return traits_type::not_eof(ch);
    const char c = traits_type::to_char_type(ch);
    Current().Console().WriteNarrow(std::string_view(&c, 1));
    return ch;
  }
  std::streamsize xsputn(const char* s, std::streamsize n) override {
    Current().Console().WriteNarrow(std::string_view(s, static_cast<std::size_t>(n)));
    return n;
  }
};

class WideConsoleBuf : public std::wstreambuf {
 protected:
  int_type overflow(int_type ch) override {
    if (traits_type::eq_int_type(ch, traits_type::eof())) return traits_type::not_eof(ch);
    const auto unit = static_cast<char16_t>(traits_type::to_char_type(ch));
    Current().Console().WriteWide(std::u16string_view(&unit, 1));
    return ch;
  }
};

// Console line input: a line is collected from the character queue with echo at the
// cursor (Backspace erases, Enter ends the line and moves to the next row), as a console
// in line mode hands it to the program.
class LineInputBuf : public std::streambuf {
 public:
  void Discard() {
    line_.clear();
    setg(nullptr, nullptr, nullptr);
    limit_ = kNoLimit;
  }
  void LimitNextLine(std::size_t maxChars) { limit_ = maxChars; }

 protected:
  int_type underflow() override {
    if (gptr() != nullptr && gptr() < egptr()) return traits_type::to_int_type(*gptr());
    ReadLine();
    setg(line_.data(), line_.data(), line_.data() + line_.size());
    return traits_type::to_int_type(*gptr());
  }

 private:
  void ReadLine() {
    Platform& p = Current();
    line_.clear();
    for (;;) {
      p.TakeInput();
      while (p.Keys().CharWaiting()) {
        const int ch = p.Keys().PopChar();
        if (ch == '\n' || ch == '\r') {
          p.Console().WriteNarrow("\n");
          line_ += '\n';
          limit_ = kNoLimit;
          return;
        }
        if (ch == VK_BACK) {
          if (!line_.empty()) {
            line_.pop_back();
            p.Console().WriteNarrow("\b \b");
          }
          continue;
        }
        // Esc and other controls type nothing; the substitute of a letter the code page
        // lacks stays, so the line shows and keeps that something was typed there.
        if ((ch < 0x20 && ch != kSubstituteByte) || ch == 0x7F) continue;
        if (line_.size() >= limit_) continue;
        line_ += static_cast<char>(ch);
        p.Console().WriteNarrow(std::string(1, static_cast<char>(ch)));
      }
      if (!p.Locked()) p.Present();
      p.WaitForInput();
    }
  }

  static constexpr std::size_t kNoLimit = static_cast<std::size_t>(-1);
  std::string line_;
  std::size_t limit_ = kNoLimit;
};

NarrowConsoleBuf g_narrowBuf;
WideConsoleBuf g_wideBuf;
LineInputBuf g_lineBuf;
std::ostream g_out(&g_narrowBuf);
std::wostream g_wideOut(&g_wideBuf);
std::istream g_in(&g_lineBuf);

void Pause() {
  Platform& p = Current();
  p.Console().WriteNarrow("Press a key to go on . . . ");
  p.TakeInput();
  const std::uint64_t pressesBefore = p.Keys().PressCount();
  for (;;) {
    if (p.Keys().CharWaiting()) {
      p.Keys().PopChar();
      return;
    }
    if (p.Keys().PressCount() != pressesBefore) return;
    if (!p.Locked()) p.Present();
    p.WaitForInput();
    p.TakeInput();
  }
}

}  // namespace

void Install(Platform* platform) { g_platform = platform; }

Platform& Current() {
  if (g_platform == nullptr) throw std::logic_error("no platform installed");
  return *g_platform;
}

short GetAsyncKeyState(int vk) {
  Platform& p = Current();
  p.TakeInput();
  return p.Keys().Query(vk) ? static_cast<short>(0x8001) : 0;
}

bool KeyHeld(int vk) {
  Platform& p = Current();
  p.TakeInput();
  return p.Keys().PollHeld(vk);
}

void WaitForHeldKeysUp() {
  constexpr std::int64_t kNoChangeLimitMs = 2000;
  constexpr int kKeyCount = 256;
  Platform& p = Current();
  p.TakeInput();
  Keyboard& keys = p.Keys();
  std::vector<int> held;
  for (int vk = 0; vk < kKeyCount; ++vk) {
    if (keys.IsHeld(vk)) held.push_back(vk);
  }
  // What `vk` did so far answers nothing that follows.
  const auto forget = [&keys](int vk) {
    keys.Query(vk);
    keys.PollHeld(vk);
  };
  for (int vk = 0; vk < kKeyCount; ++vk) forget(vk);
  keys.FlushChars();
  const std::vector<int> heldAtStart = held;
  const std::uint64_t escapes = keys.PressesOf(VK_ESCAPE);
  // Presses of the keys not held at the start: a backend may report a held key's repeats as
  // presses, which are not new keys.
  const auto othersPressed = [&keys, &heldAtStart] {
    std::uint64_t count = keys.PressCount();
    for (const int vk : heldAtStart) count -= keys.PressesOf(vk);
    return count;
  };
  std::uint64_t presses = othersPressed();
  std::string kept;  // what other keys typed meanwhile
  std::uint64_t events = keys.EventCount();
  std::int64_t changedAt = p.Milliseconds();
  while (!held.empty()) {
    Sleep(kKeyPollMs);
    std::erase_if(held, [&keys](int vk) { return !keys.IsHeld(vk); });
    if (keys.PressesOf(VK_ESCAPE) != escapes) {
      // The Escape pressed is what the next screen reads: nothing else typed meanwhile.
      for (const int vk : heldAtStart) forget(vk);
      keys.FlushChars();
      keys.PushChar(VK_ESCAPE);
      return;
    }
    // What came in a poll with a press of another key is that key's; the rest came from the
    // held keys' auto-repeats.
    if (othersPressed() != presses) {
      presses = othersPressed();
      while (keys.CharWaiting()) kept += static_cast<char>(keys.PopChar());
    }
    keys.FlushChars();
    if (keys.EventCount() != events) {
      events = keys.EventCount();
      changedAt = p.Milliseconds();
    } else if (p.Milliseconds() - changedAt >= kNoChangeLimitMs) {
      for (const int vk : held) keys.Release(vk);
      break;
    }
  }
  for (const int vk : heldAtStart) forget(vk);
  for (const char ch : kept) keys.PushChar(static_cast<unsigned char>(ch));
}

bool KbHit() {
  Platform& p = Current();
  p.TakeInput();
  return p.Keys().CharWaiting();
}

int GetCh() {
  Platform& p = Current();
  p.TakeInput();
  return p.Keys().PopChar();
}

std::int64_t TimeSeconds() { return Current().Seconds(); }
std::int64_t Milliseconds() { return Current().Milliseconds(); }

void Sleep(int ms) {
  Platform& p = Current();
  if (!p.Locked()) p.Present();
  p.SleepMs(ms);
  p.TakeInput();
}

void Srand(std::uint32_t seed) { g_randState = seed; }

int Rand() {
  g_randState = g_randState * 214013u + 2531011u;
  return static_cast<int>((g_randState >> 16) & 0x7FFF);
}

void LockWindowUpdate(bool lock) {
  Platform& p = Current();
  p.SetLocked(lock);
  if (!lock) p.Present();
}

void KeepInView(int left, int top, int right, int bottom, int pinnedTop, int pinnedBottom) {
  Current().SetWantedView({{left, top, right, bottom}, pinnedTop, pinnedBottom});
}

void SystemCommand(std::string_view command) {
  if (command == "pause") Pause();
}

void NoteGameOver(const GameResult& result) { Current().GameOver(result); }

void PlaySoundLoop(const std::string& path) { Current().Audio().PlayLoop(path); }
void StopSound() { Current().Audio().Stop(); }

std::ostream& ConsoleOut() { return g_out; }
std::wostream& ConsoleWideOut() { return g_wideOut; }
std::istream& ConsoleIn() { return g_in; }

void LimitNextInputLine(std::size_t maxChars) { g_lineBuf.LimitNextLine(maxChars); }

void ResetConsoleStreams() {
  g_out.clear();
  g_wideOut.clear();
  g_in.clear();
  // A test's ScriptEnded must leave the reader instead of only setting badbit.
  g_in.exceptions(std::ios::badbit);
  g_lineBuf.Discard();
}

}  // namespace platform
