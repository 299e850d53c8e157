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

// The game's field: the model's buffer and window, whatever the console's size.
constexpr Coord kField{80, 40};
// How often the console's size is read when no size record announced a change.
constexpr std::int64_t kSizeCheckMs = 250;
// Longest single wait for input, so a resize is taken in while a prompt waits.
constexpr DWORD kMaxWaitMs = 100;
// With a pad connected, a wait looks at it this often: the console cannot wake it for the pad.
constexpr DWORD kPadWaitMs = 10;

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
    // The field stays 80 x 40 in any console: a smaller window shows a view of it.
    : Platform(kField, kField),
      console_(console),
      ticksPerSecond_(0),
      startTicks_(Ticks()) {
  LARGE_INTEGER frequency{};
  QueryPerformanceFrequency(&frequency);
  ticksPerSecond_ = frequency.QuadPart;
  sound_ = MakeWin32Sound();
  // Keypad keys with NumLock off are told from the arrows by the enhanced-key flag.
  SetInputModeName("console input events", "fire with NumLock on or off");
}

Win32Platform::~Win32Platform() { SetInputModeName(nullptr); }

void Win32Platform::CheckWindow() {
  const std::int64_t now = Milliseconds();
  if (now < nextSizeCheckMs_) return;
  nextSizeCheckMs_ = now + kSizeCheckMs;
  // As much of the field as the console can show; a console window grows to it, a
  // terminal's console keeps the terminal's size.
  const Coord largest = console_.LargestWindowSize();
  const Coord wanted{std::min(kField.x, largest.x), std::min(kField.y, largest.y)};
  if (wanted != requested_) {
    console_.SetBufferSize(wanted);
    console_.SetWindow({0, 0, wanted.x - 1, wanted.y - 1});
    requested_ = wanted;
    shownView_ = View{};  // a resized buffer's contents are the console's to choose
  }
  window_ = console_.WindowSize();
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
      // The console's size changed (a resized window or terminal, or our own request).
      if (records[i].EventType == WINDOW_BUFFER_SIZE_EVENT) nextSizeCheckMs_ = 0;
      input_.Apply(EventOf(records[i]), Keys());
    }
  }
  pads_.TakeInput(now, Keys());
  CheckWindow();
}

void Win32Platform::WaitForInput() {
  WaitForSingleObject(console_.Input(), pads_.Connected() ? kPadWaitMs : kMaxWaitMs);
  lastReadMs_ = -1;  // what woke the wait is read at once
}

// The console's buffer is its window's size and shows the view of the field that the screen
// asks for, so a console never scrolls to rows the game does not show (wine's terminal
// console would show the buffer's bottom rows) and a console window has no scroll bars.
void Win32Platform::Present() {
  CheckWindow();
  const ConsoleModel& model = Console();
  const View view = view_.Follow(kField, window_, WantedView());
  const bool viewChanged = view != shownView_;
  if (viewChanged) {
    shownView_ = view;
    rows_.Invalidate();
    // A resized buffer may come back with the console's default cursor.
    shownCursor_ = {-1, -1};
    shownCursorVisible_ = -1;
  }
  const Coord size{view.columns, view.Height()};
  if (viewChanged || model.Revision() != shownRevision_) {
    ViewCells(model, view, frame_);
    for (const RowRun& run : rows_.Take(frame_, size)) ShowRows(frame_, size, run);
    shownRevision_ = model.Revision();
  }

  // The real cursor shows where the view shows the model's; elsewhere it stays hidden.
  const WindowRect window = model.Window();
  Coord cursor{0, 0};
  const bool cursorVisible =
      model.CursorVisible() &&
      view.Shows({model.Cursor().x - window.left, model.Cursor().y - window.top}, cursor);
  if (cursorVisible && cursor != shownCursor_) {
    SetConsoleCursorPosition(console_.Buffer(),
                             COORD{static_cast<SHORT>(cursor.x), static_cast<SHORT>(cursor.y)});
    shownCursor_ = cursor;
  }
  if (static_cast<int>(cursorVisible) != shownCursorVisible_) {
    CONSOLE_CURSOR_INFO info{};
    if (!GetConsoleCursorInfo(console_.Buffer(), &info) || info.dwSize == 0) info.dwSize = 25;
    info.bVisible = cursorVisible ? TRUE : FALSE;
    SetConsoleCursorInfo(console_.Buffer(), &info);
    shownCursorVisible_ = cursorVisible;
  }
}

void Win32Platform::ShowRows(const std::vector<Cell>& cells, Coord size, const RowRun& run) {
  std::vector<CHAR_INFO> infos;
  infos.reserve(static_cast<std::size_t>(size.x) * static_cast<std::size_t>(run.bottom - run.top + 1));
  for (int y = run.top; y <= run.bottom; ++y) {
    for (int x = 0; x < size.x; ++x) infos.push_back(CharInfoOf(cells[static_cast<std::size_t>(y) * size.x + x]));
  }
  SMALL_RECT region{0, static_cast<SHORT>(run.top), static_cast<SHORT>(size.x - 1),
                    static_cast<SHORT>(run.bottom)};
  WriteConsoleOutputW(console_.Buffer(), infos.data(),
                      COORD{static_cast<SHORT>(size.x), static_cast<SHORT>(run.bottom - run.top + 1)},
                      COORD{0, 0}, &region);
}

std::int64_t Win32Platform::Milliseconds() {
  return (Ticks() - startTicks_) * 1000 / ticksPerSecond_;
}

std::int64_t Win32Platform::Seconds() { return static_cast<std::int64_t>(std::time(nullptr)); }

void Win32Platform::SleepMs(int ms) { ::Sleep(static_cast<DWORD>(std::max(0, ms))); }

}  // namespace platform
