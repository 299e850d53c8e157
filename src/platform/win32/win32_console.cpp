// The Windows console for the program's lifetime: its own screen buffer, input modes, the
// timer resolution, and the player's console given back at every exit.
#include "platform/win32/win32_console.h"

#define WIN32_LEAN_AND_MEAN
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
// winmm, after the types it uses
#include <mmsystem.h>

#include <algorithm>
#include <cstdlib>
#include <exception>
#include <iterator>
#include <stdexcept>

namespace platform {
namespace {

// Switches the console to a screen buffer of its own and puts the player's settings back through
// one routine, Restore, which the destructor and the three process-wide hooks share. The
// constructor saves the old state before it publishes the object in g_active and installs the
// hooks, because they reach the object through that pointer. The first caller of Restore flips
// restored_ and does the work; a hook and the destructor may therefore both call it.
constexpr Coord kBufferSize{80, 40};
constexpr unsigned kTimerResolutionMs = 1;

std::atomic<Win32Console*> g_active{nullptr};
LPTOP_LEVEL_EXCEPTION_FILTER g_previousFilter = nullptr;
std::terminate_handler g_previousTerminate = nullptr;

// Runs on a thread of its own. Returning FALSE hands the event on to the default
// handler, which ends the process.
BOOL WINAPI OnControlEvent(DWORD) {
  if (Win32Console* console = g_active.load()) console->Restore();
  return FALSE;
}

LONG WINAPI OnCrash(EXCEPTION_POINTERS* info) {
  if (Win32Console* console = g_active.load()) console->Restore();
  return g_previousFilter != nullptr ? g_previousFilter(info) : EXCEPTION_CONTINUE_SEARCH;
}

// An exception that nothing catches ends the program here, past every destructor.
[[noreturn]] void OnTerminate() {
  if (Win32Console* console = g_active.load()) console->Restore();
  std::abort();
}

// Keeps a size within 1 to 32767, so the narrowing to SHORT cannot wrap to a negative number.
SHORT Clamp(int value) { return static_cast<SHORT>(std::clamp(value, 1, 0x7FFF)); }

}  // namespace

bool Win32Console::StandardInputIsConsole() {
  const HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
  DWORD mode = 0;
  // GetConsoleMode fails on a file or a pipe, so its success is the actual test; the mode itself
  // is not used.
  return input != INVALID_HANDLE_VALUE && input != nullptr && GetConsoleMode(input, &mode);
}

Win32Console::Win32Console() {
  input_ = GetStdHandle(STD_INPUT_HANDLE);
  DWORD mode = 0;
  if (input_ == INVALID_HANDLE_VALUE || input_ == nullptr || !GetConsoleMode(input_, &mode))
    throw std::runtime_error("standard input must be a console");
  playerInputMode_ = mode;
  // CONOUT$ is the active screen buffer even when standard output is redirected.
  playerBuffer_ =
      CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                  nullptr, OPEN_EXISTING, 0, nullptr);
  if (playerBuffer_ == INVALID_HANDLE_VALUE) throw std::runtime_error("no console to draw on");
  if (GetConsoleMode(playerBuffer_, &mode)) playerOutputMode_ = mode;
  // A return of 0 means either an empty title or a failure. Clearing the last error first tells
  // them apart, so an empty title is restored too.
  SetLastError(ERROR_SUCCESS);
  titleSaved_ = GetConsoleTitleW(playerTitle_, static_cast<DWORD>(std::size(playerTitle_))) > 0 ||
                GetLastError() == ERROR_SUCCESS;
  buffer_ =
      CreateConsoleScreenBuffer(GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                nullptr, CONSOLE_TEXTMODE_BUFFER, nullptr);
  if (buffer_ == INVALID_HANDLE_VALUE) {
    // The destructor does not run when a constructor throws, so the handle opened above is closed
    // by hand.
    CloseHandle(playerBuffer_);
    throw std::runtime_error("cannot create a console screen buffer");
  }
  SetBufferSize(kBufferSize);
  SetWindow({0, 0, kBufferSize.x - 1, kBufferSize.y - 1});

  g_active = this;
  SetConsoleCtrlHandler(OnControlEvent, TRUE);
  g_previousFilter = SetUnhandledExceptionFilter(OnCrash);
  g_previousTerminate = std::set_terminate(OnTerminate);
  timeBeginPeriod(kTimerResolutionMs);  // Sleep(10) sleeps 10 ms, not a 15.6 ms tick
  // Extended flags without the quick-edit bit turn mouse selection off. Processed input keeps
  // Ctrl+C a control event, which OnControlEvent needs.
  SetConsoleMode(input_, ENABLE_EXTENDED_FLAGS | ENABLE_WINDOW_INPUT | ENABLE_PROCESSED_INPUT);
  SetConsoleActiveScreenBuffer(buffer_);
  SetConsoleTitleW(L"Varnholt");
}

Win32Console::~Win32Console() {
  // Restore comes first because it still uses playerBuffer_; the handles are closed last, after
  // the hooks are gone.
  Restore();
  std::set_terminate(g_previousTerminate);
  SetUnhandledExceptionFilter(g_previousFilter);
  SetConsoleCtrlHandler(OnControlEvent, FALSE);
  g_active = nullptr;
  CloseHandle(buffer_);
  CloseHandle(playerBuffer_);
}

void Win32Console::Restore() {
  if (restored_.exchange(true)) return;
  SetConsoleActiveScreenBuffer(playerBuffer_);
  SetConsoleMode(input_, playerInputMode_);
  SetConsoleMode(playerBuffer_, playerOutputMode_);
  if (titleSaved_) SetConsoleTitleW(playerTitle_);
  timeEndPeriod(kTimerResolutionMs);
}

Coord Win32Console::LargestWindowSize() const {
  const COORD largest = GetLargestConsoleWindowSize(buffer_);
  // A failed query gives 0 x 0; the floor of 1 keeps the callers' sizes positive.
  return {std::max<int>(1, largest.X), std::max<int>(1, largest.Y)};
}

Coord Win32Console::WindowSize() const {
  CONSOLE_SCREEN_BUFFER_INFO info{};
  if (!GetConsoleScreenBufferInfo(buffer_, &info)) return LargestWindowSize();
  // The window's edges are inclusive: Left 0 and Right 79 make 80 columns.
  return {std::max(1, info.srWindow.Right - info.srWindow.Left + 1),
          std::max(1, info.srWindow.Bottom - info.srWindow.Top + 1)};
}

void Win32Console::SetBufferSize(Coord size) {
  CONSOLE_SCREEN_BUFFER_INFO info{};
  // Windows refuses a buffer smaller than its window. For a 120 x 30 window and a wanted 80 x 40,
  // the window first becomes 0..79 by 0..29, then the buffer is resized.
  if (GetConsoleScreenBufferInfo(buffer_, &info)) {
    const SMALL_RECT fits{
        0, 0,
        static_cast<SHORT>(std::min<int>(info.srWindow.Right - info.srWindow.Left + 1, size.x) - 1),
        static_cast<SHORT>(std::min<int>(info.srWindow.Bottom - info.srWindow.Top + 1, size.y) -
                           1)};
    SetConsoleWindowInfo(buffer_, TRUE, &fits);
  }
  SetConsoleScreenBufferSize(buffer_, COORD{Clamp(size.x), Clamp(size.y)});
}

void Win32Console::SetWindow(WindowRect rect) {
  // A window beyond the largest size would be refused as a whole, so it is cut at the right and
  // bottom: columns 0..79 with room for 60 become 0..59.
  const Coord largest = LargestWindowSize();
  const SMALL_RECT window{static_cast<SHORT>(rect.left), static_cast<SHORT>(rect.top),
                          static_cast<SHORT>(std::min(rect.right, rect.left + largest.x - 1)),
                          static_cast<SHORT>(std::min(rect.bottom, rect.top + largest.y - 1))};
  SetConsoleWindowInfo(buffer_, TRUE, &window);
}

}  // namespace platform
