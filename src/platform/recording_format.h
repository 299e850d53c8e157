// The recording file: what a recorded run's platform answered, in the order it answered.
//
// A recording is three text lines and then binary events:
//
//   varnholt recording 1        the magic line (1 is the format's version)
//   program 0.1.0               the version of the program that recorded it
//   keys <name>\t<keypad>       the input mode the help screen shows
//
// Every event happens at a position: the pass (one per sleep or wait of the program; the
// main loop sleeps once per frame) and the call within the pass (every key poll, clock
// reading, presentation, file read or write and game over is one call). The program makes
// the same calls in the same order whenever it gets the same answers, so a replay that
// counts its calls meets every event where it was recorded.
//
// An event starts with one byte: the kind in the low four bits and the passes since the
// previous event in the high four (15: that many more follow as a number). Then the call:
// counted from the previous event's when the pass is the same, else from the pass's start.
// Then what the kind carries. Numbers are unsigned LEB128 (seven bits a byte, low first);
// signed ones are zigzag-coded first; a text is its length and then its bytes.
//
//   0 press          the key (vk + 1; 0 for a code outside 0-255)
//   1 press typing   the key as above, then the byte it typed
//   2 repeat         an auto-repeat of a held key: the key
//   3 repeat typing  the key, then the byte it typed
//   4 release        the key
//   5 end of tap     a key without releases no longer counts as down: the key
//   6 clock          (the change since the clock's previous reading, zigzag-coded) * 2,
//                    plus 1 for the monotonic milliseconds, 0 for the wall clock's seconds
//   7 waited         how many milliseconds a wait for input took
//   8 window         the largest window: columns, rows
//   9 file read      the name; one byte: the status (0 read, 1 missing, 2 failed) plus 4
//                    when the bytes are those the run last read or wrote under that name;
//                    the bytes (unless missing or the same); the reason of a failure
//  10 file write     the name; one byte: 1 written, 0 refused; eight bytes: the FNV-1a
//                    hash of what was written, low byte first; the reason of a refusal
//  11 file lock      the name; one byte: 1 had, 0 not; the reason it was not
//  12 game over      the call sign, the ship, the score (signed), the seconds played
//  13 mark           nothing: the run got this far (written every few passes)
//  14 end            nothing: the program ended here; nothing follows
//
// Written as the run goes, a recording of a run that was cut short (a crash, a closed
// terminal) has no end and stops at its last mark.
#pragma once

#include <compare>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/console_model.h"
#include "platform/platform.h"
#include "platform/whole_file.h"

namespace platform::recording {

inline constexpr std::string_view kMagicLine = "varnholt recording 1";
// Larger files are refused: a minute of play takes a few kilobytes.
inline constexpr std::size_t kMaxRecordingBytes = 64 * 1024 * 1024;

struct Position {
  std::uint64_t pass = 0;
  std::uint64_t call = 0;
  auto operator<=>(const Position&) const = default;
};

enum class Kind : std::uint8_t {
  Press = 0,
  PressTyping = 1,
  Repeat = 2,
  RepeatTyping = 3,
  Release = 4,
  EndTap = 5,
  Clock = 6,
  Waited = 7,
  Window = 8,
  FileRead = 9,
  FileWrite = 10,
  FileLock = 11,
  GameOver = 12,
  Mark = 13,
  End = 14,
};

struct Event {
  Kind kind = Kind::Mark;
  Position at;
  int vk = -1;              // keys: -1 for a code outside 0-255
  int ch = -1;              // typing: the byte typed
  std::int64_t value = 0;   // clock: the reading; waited: milliseconds
  bool monotonic = false;   // clock: the milliseconds, not the wall clock's seconds
  Coord window;             // window
  std::string name;         // file read, write and lock
  FileRead read;            // file read: what the read gave
  bool sameAsKnown = false; // file read: the bytes are the last ones known under the name
  bool written = false;     // file write: written; file lock: had
  std::uint64_t hash = 0;   // file write
  std::string reason;       // file write and lock: why not
  GameResult game;          // game over
};

struct Header {
  std::string program;      // version
  std::string keysName;     // the input mode's name and keypad text
  std::string keysKeypad;
};

std::string EncodeHeader(const Header& header);

// Appends events in order; keeps what the next event is counted from.
class Encoder {
 public:
  void Append(const Event& event, std::string& out);

 private:
  Position last_;
  std::int64_t seconds_ = 0;
  std::int64_t milliseconds_ = 0;
};

struct Recording {
  Header header;
  std::vector<Event> events;
  bool finished = false;  // ends with an end event
};

// Reads a recording made by program version `program`. Anything else (not a recording,
// another version, cut within an event, damaged, too large) gives one line saying so.
std::variant<Recording, std::string> ParseRecording(std::string_view bytes,
                                                    std::string_view program);
std::variant<Recording, std::string> LoadRecording(const std::filesystem::path& path,
                                                   std::string_view program,
                                                   std::size_t limit = kMaxRecordingBytes);

// FNV-1a, 64 bits: the hash a file write is checked by.
std::uint64_t HashBytes(std::string_view bytes);

}  // namespace platform::recording
