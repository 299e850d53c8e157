// The browser backend: the asynchronous sleeps that hand control back to the page, key
// events taken from the page's queue, and frames handed to the page's grid.
#include "platform/web/web_platform.h"

#include <emscripten.h>

#include <algorithm>
#include <ctime>

#include "platform/cp437.h"
#include "platform/input_mode.h"
#include "platform/web/standard_gamepad.h"
#include "platform/web/web_sound.h"

namespace platform {
namespace {

// How long a blocked reader waits before it looks at the key queue again.
constexpr int kWaitMs = 5;
// Longest KeyboardEvent.code and .key taken in, with the terminating zero.
constexpr int kEventTextSize = 64;

enum PageEvent { kNoEvent = 0, kKeyDown = 1, kKeyUp = 2, kReleaseAll = 3 };

// The next event of the page's key queue: its kind, and for a key its code, its key text
// and its modifiers (bit 0 Ctrl, bit 1 Alt, bit 2 Meta).
EM_JS(int, VarnholtNextKeyEvent, (char* code, int codeSize, char* key, int keySize, int* modifiers), {
  const event = Module.page.takeKeyEvent();
  if (!event) return 0;
  stringToUTF8(event.code || "", code, codeSize);
  stringToUTF8(event.key || "", key, keySize);
  HEAP32[modifiers >> 2] = (event.ctrl ? 1 : 0) | (event.alt ? 2 : 0) | (event.meta ? 4 : 0);
  return event.type;
});

// Most pads read at once: the Gamepad API's list has four places in every browser.
constexpr int kMaxPads = 4;
// Longest pad name taken in, with the terminating zero.
constexpr int kPadNameSize = 128;

// The page's connected pads of the standard mapping, up to `maxPads`: three numbers each
// (the pressed buttons as bits, the left stick's x and y). Returns how many.
EM_JS(int, VarnholtReadGamepads, (double* out, int maxPads), {
  return Module.page.readGamepads(HEAPF64, out >> 3, maxPads);
});

// The first such pad's name (its id), or nothing.
EM_JS(void, VarnholtGamepadName, (char* name, int size), {
  stringToUTF8(Module.page.gamepadName(), name, size);
});

// Hands a frame to the page: `cells` holds a character and an attribute per cell, row by row.
EM_JS(void, VarnholtPresent, (const unsigned* cells, int columns, int rows, int cursorX, int cursorY, int cursorVisible), {
  const start = cells >> 2;
  Module.page.present(HEAPU32.subarray(start, start + columns * rows * 2), columns, rows,
                      cursorX, cursorY, cursorVisible !== 0);
});

}  // namespace

WebPlatform::WebPlatform()
    : Platform({80, 40}, {80, 40}),
      browserKeys_(Keys()),
      sound_(MakeWebSound()),
      startMs_(emscripten_get_now()) {
  // The page tells the keypad by its key codes, so it fires whatever NumLock says.
  SetInputModeName("browser keys", "fire with NumLock on or off");
}

WebPlatform::~WebPlatform() {
  SetInputModeName(nullptr);
  SetGamepadName("");
}

void WebPlatform::TakeInput() {
  // The game may poll keys many times a millisecond; the queue is read once per millisecond.
  const std::int64_t now = Milliseconds();
  if (now == lastInputMs_) return;
  lastInputMs_ = now;
  char code[kEventTextSize];
  char key[kEventTextSize];
  int modifiers = 0;
  for (;;) {
    const int kind = VarnholtNextKeyEvent(code, kEventTextSize, key, kEventTextSize, &modifiers);
    if (kind == kNoEvent) break;
    if (kind == kKeyDown) {
      browserKeys_.KeyDown(code, key,
                           {(modifiers & 1) != 0, (modifiers & 2) != 0, (modifiers & 4) != 0});
    } else if (kind == kKeyUp) {
      browserKeys_.KeyUp(code);
    } else if (kind == kReleaseAll) {
      browserKeys_.ReleaseAll();
    }
  }
  ReadPads();
}

void WebPlatform::ReadPads() {
  double readings[kMaxPads * 3];
  const int count = VarnholtReadGamepads(readings, kMaxPads);
  if (count == 0 && padCount_ == 0) return;
  if (count != padCount_) {
    char name[kPadNameSize];
    VarnholtGamepadName(name, kPadNameSize);
    SetGamepadName(name);
    padCount_ = count;
  }
  pads_.clear();
  for (int i = 0; i < count; ++i) {
    const double* reading = readings + i * 3;
    pads_.push_back(PadStateOf({static_cast<std::uint32_t>(reading[0]), reading[1], reading[2]}));
  }
  padKeys_.Update(pads_, Keys());
}

void WebPlatform::WaitForInput() { emscripten_sleep(kWaitMs); }

void WebPlatform::Present() {
  const ConsoleModel& console = Console();
  // The cursor's visibility is no change of the model's revision; it is compared apart.
  if (presentedOnce_ && console.Revision() == presentedRevision_ &&
      console.CursorVisible() == presentedCursorVisible_) {
    return;
  }
  presentedOnce_ = true;
  presentedRevision_ = console.Revision();
  presentedCursorVisible_ = console.CursorVisible();
  const WindowRect window = console.Window();
  const int columns = window.right - window.left + 1;
  const int rows = window.bottom - window.top + 1;
  frame_.resize(static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows) * 2);
  std::size_t i = 0;
  for (int y = window.top; y <= window.bottom; ++y) {
    for (int x = window.left; x <= window.right; ++x) {
      const Cell& cell = console.At(x, y);
      frame_[i++] = static_cast<std::uint32_t>(Printable(cell.ch));
      frame_[i++] = cell.attr;
    }
  }
  const Coord cursor = console.Cursor();
  VarnholtPresent(frame_.data(), columns, rows, cursor.x - window.left, cursor.y - window.top,
                  console.CursorVisible() ? 1 : 0);
}

std::int64_t WebPlatform::Milliseconds() {
  return static_cast<std::int64_t>(emscripten_get_now() - startMs_);
}

std::int64_t WebPlatform::Seconds() { return static_cast<std::int64_t>(std::time(nullptr)); }

// Every sleep yields to the browser, which then draws the page and delivers key events.
void WebPlatform::SleepMs(int ms) { emscripten_sleep(static_cast<unsigned>(std::max(0, ms))); }

}  // namespace platform
