// The OS services the game calls, in the shape the game expects of a console platform.
#pragma once

#include <cstdint>
#include <istream>
#include <ostream>
#include <string>
#include <string_view>

namespace platform {

// Key polls: non-zero when the key is down now or was pressed since the previous poll.
short GetAsyncKeyState(int vk);
// Latch polls of the screens that act once per press: true while `vk` is held (down, or,
// where keys report no release, while its first auto-repeat may still come) and it was not
// let go since the previous latch poll of it.
bool KeyHeld(int vk);
// For a screen that waits for a key or reads a typed line: waits until every key held now
// is let go (an auto-repeat is never taken for a new press), emptying the keyboard buffer
// of what they type meanwhile, so that neither a key still held from the screen before nor
// its auto-repeats answer. Keys pressed later neither prolong the wait nor lose what they
// type. It ends early after about two seconds in which no key changed (a key whose release
// never came counts as let go then), and at a new press of Esc, which stays for the screen
// that follows.
void WaitForHeldKeysUp();
// Keyboard-buffer drain of FlushInput: is a typed byte waiting, and read one (-1 if none).
bool KbHit();
int GetCh();

// Clock: wall-clock seconds (game clock, seed), monotonic milliseconds, and sleeping.
std::int64_t TimeSeconds();
std::int64_t Milliseconds();
void Sleep(int ms);
// The sleep between two polls of a screen that waits for a key: it wakes at most about 100
// times a second, and a key still acts within a frame.
constexpr int kKeyPollMs = 10;

// One program-wide generator with the classic C-runtime formula: state = state * 214013 +
// 2531011, result = (state >> 16) & 0x7FFF.
void Srand(std::uint32_t seed);
int Rand();
constexpr int kRandMax = 0x7FFF;

// The window-update lock around each frame's drawing; unlocking presents the frame.
void LockWindowUpdate(bool lock);

// Every screen, when it draws: the cells (inclusive) a window smaller than the field must
// show, and the rows pinnedTop..pinnedBottom it always shows at its bottom (none unless
// given). The field and its coordinates stay as they are; only what is shown moves.
void KeepInView(int left, int top, int right, int bottom, int pinnedTop = 0, int pinnedBottom = -1);

// The command interpreter's two commands the game runs: "pause" (a prompt at the cursor,
// then wait for one key and consume it) and "color 00" (changes nothing, as the
// interpreter does when both colours are equal). Any other command is ignored.
void SystemCommand(std::string_view command);

// The game over: tells the platform how the game ended (a recording keeps it).
struct GameResult;
void NoteGameOver(const GameResult& result);

// Music: start a file looping from its beginning; stop.
void PlaySoundLoop(const std::string& path);
void StopSound();

// Narrow console output (code-page-437 bytes at the cursor, processed), wide console
// output (UTF-16 units; wchar_t values are taken as code units), and console line input
// with echo, as the game's standard streams.
std::ostream& ConsoleOut();
std::wostream& ConsoleWideOut();
std::istream& ConsoleIn();
// A prompt whose field ends at a border: the next line read from ConsoleIn keeps, and
// echoes, at most `maxChars` characters; more are ignored as they are typed.
void LimitNextInputLine(std::size_t maxChars);
// Clears the streams' error states and discards buffered input: a fresh program start.
void ResetConsoleStreams();

}  // namespace platform
