// The win32 backend: the console model shown with row writes, keys from console input
// records, the real clock and PlaySoundW.
#include "platform/win32/win32_platform.h"

#define WIN32_LEAN_AND_MEAN
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <algorithm>
#include <ctime>
#include <iterator>
#include <vector>

#include "platform/input_mode.h"
#include "platform/win32/win32_sound.h"

namespace platform {
namespace {

// How often the largest window size is read when no size record announced a change.
constexpr std::int64_t kSizeCheckMs = 250;
// Longest single wait for input, so a resize is taken in while a prompt waits.
constexpr DWORD kMaxWaitMs = 100;

std::int64_t Ticks() {
  LARGE_INTEGER now{};
  QueryPerformanceCounter(&now);
  return now.QuadPart;
}

ConsoleInputEvent EventOf(const INPUT_RECORD& record) {
  ConsoleInputEvent event;
  if (record.EventType == KEY_EVENT) {
    const KEY_EVENT_RECORD& key = record.Event.KeyEvent;
    event.kind = ConsoleInputEvent::Kind::Key;
    event.keyDown = key.bKeyDown != FALSE;
    event.repeatCount = key.wRepeatCount;
    event.vk = key.wVirtualKeyCode;
    event.ch = static_cast<char16_t>(key.uChar.UnicodeChar);
    event.enhanced = (key.dwControlKeyState & ENHANCED_KEY) != 0;
  } else if (record.EventType == FOCUS_EVENT) {
    event.kind = ConsoleInputEvent::Kind::Focus;
    event.focused = record.Event.FocusEvent.bSetFocus != FALSE;
  }
  return event;
}

CHAR_INFO CharInfoOf(const Cell& cell) {
  CHAR_INFO info{};
  info.Char.UnicodeChar = cell.ch <= 0xFFFF ? static_cast<WCHAR>(cell.ch) : L'?';
  info.Attributes = static_cast<WORD>(cell.attr & 0xFF);
  return info;
}

}  // namespace

Win32Platform::Win32Platform(Win32Console& console)
    : Platform({80, 40}, console.LargestWindowSize()),
      console_(console),
      ticksPerSecond_(0),
      startTicks_(Ticks()),
      largest_(console.LargestWindowSize()) {
  LARGE_INTEGER frequency{};
  QueryPerformanceFrequency(&frequency);
  ticksPerSecond_ = frequency.QuadPart;
  sound_ = MakeWin32Sound();
  // Keypad keys with NumLock off are told from the arrows by the enhanced-key flag.
  SetInputModeName("console input events", "fire with NumLock on or off");
}

Win32Platform::~Win32Platform() { SetInputModeName(nullptr); }

void Win32Platform::CheckLargestWindow() {
  const std::int64_t now = Milliseconds();
  if (now < nextSizeCheckMs_) return;
  nextSizeCheckMs_ = now + kSizeCheckMs;
  const Coord largest = console_.LargestWindowSize();
  if (largest == largest_) return;
  largest_ = largest;
  Console().SetLargestWindowSize(largest);
}

void Win32Platform::TakeInput() {
  const std::int64_t now = Milliseconds();
  if (now == lastReadMs_) return;
  lastReadMs_ = now;
  INPUT_RECORD records[64];
  DWORD pending = 0;
  while (GetNumberOfConsoleInputEvents(console_.Input(), &pending) && pending > 0) {
    DWORD got = 0;
    const DWORD want = std::min<DWORD>(pending, static_cast<DWORD>(std::size(records)));
    if (!ReadConsoleInputW(console_.Input(), records, want, &got) || got == 0) break;
    for (DWORD i = 0; i < got; ++i) {
      if (records[i].EventType == WINDOW_BUFFER_SIZE_EVENT) nextSizeCheckMs_ = 0;
      input_.Apply(EventOf(records[i]), Keys());
    }
  }
  CheckLargestWindow();
}

void Win32Platform::WaitForInput() {
  WaitForSingleObject(console_.Input(), kMaxWaitMs);
  lastReadMs_ = -1;  // what woke the wait is read at once
}

// The console shows the model's window and nothing else: its buffer is the window's size,
// so a console smaller than the model's buffer never scrolls to parts the game does not
// show (wine's terminal console would show the buffer's bottom rows), and a console window
// has no scroll bars.
void Win32Platform::Present() {
  CheckLargestWindow();
  const ConsoleModel& model = Console();
  const WindowRect window = model.Window();
  if (window != shownWindow_) {
    const Coord size{window.right - window.left + 1, window.bottom - window.top + 1};
    console_.SetBufferSize(size);
    console_.SetWindow({0, 0, size.x - 1, size.y - 1});
    shownWindow_ = window;
    rows_.Invalidate();
    // A resized buffer may come back with the console's default cursor.
    shownCursor_ = {-1, -1};
    shownCursorVisible_ = -1;
  }
  for (const RowRun& run : rows_.Take(model)) {
    const int top = std::max(run.top, window.top);
    const int bottom = std::min(run.bottom, window.bottom);
    if (top <= bottom) ShowRows(top, bottom);
  }

  // The real cursor stays inside the window, where it can be seen.
  const Coord cursor{std::clamp(model.Cursor().x, window.left, window.right) - window.left,
                     std::clamp(model.Cursor().y, window.top, window.bottom) - window.top};
  if (cursor != shownCursor_) {
    SetConsoleCursorPosition(console_.Buffer(),
                             COORD{static_cast<SHORT>(cursor.x), static_cast<SHORT>(cursor.y)});
    shownCursor_ = cursor;
  }
  if (static_cast<int>(model.CursorVisible()) != shownCursorVisible_) {
    CONSOLE_CURSOR_INFO info{};
    if (!GetConsoleCursorInfo(console_.Buffer(), &info) || info.dwSize == 0) info.dwSize = 25;
    info.bVisible = model.CursorVisible() ? TRUE : FALSE;
    SetConsoleCursorInfo(console_.Buffer(), &info);
    shownCursorVisible_ = model.CursorVisible();
  }
}

void Win32Platform::ShowRows(int top, int bottom) {
  const ConsoleModel& model = Console();
  const WindowRect window = model.Window();
  const int width = window.right - window.left + 1;
  std::vector<CHAR_INFO> cells;
  cells.reserve(static_cast<std::size_t>(width) * static_cast<std::size_t>(bottom - top + 1));
  for (int y = top; y <= bottom; ++y) {
    for (int x = window.left; x <= window.right; ++x) cells.push_back(CharInfoOf(model.At(x, y)));
  }
  SMALL_RECT region{0, static_cast<SHORT>(top - window.top), static_cast<SHORT>(width - 1),
                    static_cast<SHORT>(bottom - window.top)};
  WriteConsoleOutputW(console_.Buffer(), cells.data(),
                      COORD{static_cast<SHORT>(width), static_cast<SHORT>(bottom - top + 1)},
                      COORD{0, 0}, &region);
}

std::int64_t Win32Platform::Milliseconds() {
  return (Ticks() - startTicks_) * 1000 / ticksPerSecond_;
}

std::int64_t Win32Platform::Seconds() { return static_cast<std::int64_t>(std::time(nullptr)); }

void Win32Platform::SleepMs(int ms) { ::Sleep(static_cast<DWORD>(std::max(0, ms))); }

}  // namespace platform
