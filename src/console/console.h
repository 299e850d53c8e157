// The process-wide console values and the console operations every screen uses.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/console_model.h"

class BaseObject;

// The console output handle, its colours when the platform was installed, and its window
// (for the window-update lock). Captured by CaptureConsole.
extern platform::ConsoleModel* g_console;
extern std::uint16_t g_defaultAttributes;
extern platform::ConsoleModel* g_consoleWindow;
// Every sprite in play; slot 0 is the player's ship. Owned entries, managed by the game.
extern std::vector<BaseObject*> g_objects;
// Set by the first PutWideChar.
extern bool g_wideOutputReady;

// Takes the handles and the default attributes from the installed platform. The entry
// function calls it right after installing the platform.
void CaptureConsole();

void SetForeground(int colour);
void SetBackground(int colour);
int WindowWidth();
int WindowHeight();
// Blanks the whole buffer in the current attributes and homes the cursor.
void ClearScreen();
// Sets the cursor, clamped to the buffer.
void MoveCursor(int x, int y);
// Polls every virtual key once, then drains the keyboard buffer.
void FlushInput();
// A poll of one key, as every screen and ship makes it: true when the key is down now or
// was pressed since its previous poll.
bool Pressed(int vk);
// Writes one wide character at (x, y), clamped.
void PutWideChar(int x, int y, wchar_t ch);
// A box with its top-left corner at (x, y): single lines, or double when `doubleLines`.
void DrawFrame(int x, int y, int width, int height, bool doubleLines);
// A pronounceable random name of 3 to 7 letters in a static buffer, overwritten by each call.
const char* RandomCallSign();
// LockWindowUpdate(g_consoleWindow) locks, LockWindowUpdate(nullptr) unlocks.
void LockWindowUpdate(const platform::ConsoleModel* window);
