// Console operations over the platform's console model.
#include "console/console.h"

#include <algorithm>
#include <ostream>

#include "platform/platform.h"
#include "platform/system.h"

// Holds the process-wide console values and turns drawing and key calls into operations on the
// installed platform. CaptureConsole has to run first, since the colour, size, cursor and clear
// functions go straight through g_console. DrawFrame builds on PutWideChar and that on MoveCursor,
// so each position they set is clamped to the buffer. ClearScreen fills with whatever colours were
// set last.
platform::ConsoleModel* g_console = nullptr;
std::uint16_t g_defaultAttributes = 0x07;
platform::ConsoleModel* g_consoleWindow = nullptr;
std::vector<BaseObject*> g_objects;
bool g_wideOutputReady = false;

namespace {

// Room for the longest call sign, 7 letters, and the terminator.
char g_callSign[8];

// RandomCallSign indexes these with % 21 and % 6, their letter counts without the terminator; a
// change here needs the same change there. The letter y is in both.
constexpr char kConsonants[] = "bcdfghjklmnpqrstvwxyz";
constexpr char kVowels[] = "aeiouy";

struct FrameSet {
  wchar_t topLeft, horizontal, topRight, vertical, bottomLeft, bottomRight;
};
constexpr FrameSet kSingle{L'\u250C', L'\u2500', L'\u2510', L'\u2502', L'\u2514', L'\u2518'};
constexpr FrameSet kDouble{L'\u2554', L'\u2550', L'\u2557', L'\u2551', L'\u255A', L'\u255D'};

}  // namespace

void CaptureConsole() {
  g_console = &platform::Current().Console();
  g_consoleWindow = g_console;
  g_defaultAttributes = static_cast<std::uint16_t>(g_console->Attributes() & 0xFF);
}

void SetForeground(int colour) {
  // Keeps the background nibble and replaces the foreground: 0x17 with colour 4 becomes 0x14. A
  // colour above 15 would spill into the background bits.
  const int attr = (g_console->Attributes() & 0xF0) | colour;
  g_console->SetAttributes(static_cast<std::uint16_t>(attr));
}

void SetBackground(int colour) {
  // The background is the high nibble: colour 1 on 0x07 gives 0x17.
  const int attr = (g_console->Attributes() & 0x0F) | (colour << 4);
  g_console->SetAttributes(static_cast<std::uint16_t>(attr));
}

int WindowWidth() {
  const platform::WindowRect w = g_console->Window();
  // Both edges are inclusive, hence the 1: columns 0 to 79 are 80 wide.
  return w.right - w.left + 1;
}

int WindowHeight() {
  const platform::WindowRect w = g_console->Window();
  return w.bottom - w.top + 1;
}

void ClearScreen() {
  const platform::Coord size = g_console->BufferSize();
  g_console->FillCells({U' ', g_console->Attributes()}, size.x * size.y, {0, 0});
  MoveCursor(0, 0);
}

void MoveCursor(int x, int y) {
  const platform::Coord size = g_console->BufferSize();
  g_console->SetCursor({std::clamp(x, 0, size.x - 1), std::clamp(y, 0, size.y - 1)});
}

void FlushInput() {
  // Both polls of every key: what a key did before the flush answers neither.
  for (int vk = 0; vk <= 255; ++vk) {
    platform::GetAsyncKeyState(vk);
    platform::KeyHeld(vk);
  }
  while (platform::KbHit()) platform::GetCh();
}

bool Pressed(int vk) { return platform::GetAsyncKeyState(vk) != 0; }

void PutWideChar(int x, int y, wchar_t ch) {
  // The wide stream writes UTF-16 units straight to the console model, so there is no
  // locale to attach; the flag still records the first wide write.
  g_wideOutputReady = true;
  MoveCursor(x, y);
  platform::ConsoleWideOut() << ch;
}

void DrawFrame(int x, int y, int width, int height, bool doubleLines) {
  const FrameSet& set = doubleLines ? kDouble : kSingle;
  std::wostream& out = platform::ConsoleWideOut();
  PutWideChar(x, y, set.topLeft);
  // The corner leaves the cursor just after it, so the line goes on from there without further
  // moves. At width 10 and height 4 from (0, 0), 8 characters join the corners in columns 0 and 9,
  // and the sides fill rows 1 and 2.
  for (int i = 0; i < width - 2; ++i) out << set.horizontal;
  out << set.topRight;
  for (int r = y + 1; r <= y + height - 2; ++r) {
    PutWideChar(x, r, set.vertical);
    PutWideChar(x + width - 1, r, set.vertical);
  }
  PutWideChar(x, y + height - 1, set.bottomLeft);
  for (int i = 0; i < width - 2; ++i) out << set.horizontal;
  out << set.bottomRight;
}

const char* RandomCallSign() {
  // The remainder 0 to 4 plus 3 gives 3 to 7 letters.
  const int length = platform::Rand() % 5 + 3;
  bool consonant = (platform::Rand() % 2) != 0;
  for (int i = 0; i < length; ++i) {
    const int c = platform::Rand();
    g_callSign[i] = consonant ? kConsonants[c % 21] : kVowels[c % 6];
    consonant = !consonant;
  }
  g_callSign[length] = '\0';
  // In ASCII a capital is 32 below its small letter: 'b' (98) becomes 'B' (66).
  g_callSign[0] = static_cast<char>(g_callSign[0] - 32);
  return g_callSign;
}

void LockWindowUpdate(const platform::ConsoleModel* window) {
  platform::LockWindowUpdate(window != nullptr);
}
