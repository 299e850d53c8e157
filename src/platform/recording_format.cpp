// Writing and reading the recording file.
#include "platform/recording_format.h"

#include <optional>
#include <utility>

namespace platform::recording {
namespace {

// Turns recording events into bytes and back. Encoder::Append and ReadPayload are two halves of
// one layout, so the order of fields and the conditions under which a field is left out must agree
// in both. Events are stored as differences: the encoder keeps the last position and the last
// reading of each clock, and ParseRecording rebuilds the same running values from the same zero
// start, so events can only be read from the first one on. Reader passes failure up as an empty
// optional, which ParseRecording turns into a message with a byte offset.
constexpr int kPassesInHeadByte = 15;
// A flag bit just above the two bits of the read status, so both share one byte: status 0 with
// known bytes is written as 4.
constexpr std::uint8_t kSameAsKnown = 4;
// Must name the highest kind: ParseRecording checks against it before casting to Kind. The kind
// has four bits in the head byte, so it cannot go beyond 15.
constexpr int kMaxKind = static_cast<int>(Kind::End);
// A larger window is no terminal's: the field of a damaged recording.
constexpr std::uint64_t kMaxWindowSide = 10000;

// Writes seven bits at a time, setting the high bit on each byte but the last. 300 becomes AC 02:
// its low seven bits are 2C, marked with 80, and 2 remains. Zero still takes one byte.
void PutNumber(std::string& out, std::uint64_t n) {
  while (n >= 0x80) {
    out += static_cast<char>((n & 0x7F) | 0x80);
    n >>= 7;
  }
  out += static_cast<char>(n);
}

// Interleaves the signs so that small changes stay short either way: 0, -1, 1, -2 become 0, 1, 2,
// 3. The right shift of a negative number gives all ones, which flips the doubled value.
std::uint64_t Zigzag(std::int64_t n) {
  return (static_cast<std::uint64_t>(n) << 1) ^ static_cast<std::uint64_t>(n >> 63);
}

// The low bit is the sign: 3 gives 1 ^ -1 = -2, and 4 gives 2 ^ 0 = 2.
std::int64_t Unzigzag(std::uint64_t n) {
  return static_cast<std::int64_t>(n >> 1) ^ -static_cast<std::int64_t>(n & 1);
}

void PutSigned(std::string& out, std::int64_t n) { PutNumber(out, Zigzag(n)); }

void PutText(std::string& out, std::string_view text) {
  PutNumber(out, text.size());
  out += text;
}

// Shifted by one so that 0 is free for a code out of range; Reader::Key undoes the shift and gives
// -1 for it.
void PutKey(std::string& out, int vk) {
  PutNumber(out, vk >= 0 && vk < 256 ? static_cast<std::uint64_t>(vk) + 1 : 0);
}

// Reads the binary part; every read fails once the bytes run out or make no sense.
class Reader {
 public:
  explicit Reader(std::string_view bytes) : bytes_(bytes) {}
  bool AtEnd() const { return at_ == bytes_.size(); }
  std::size_t Offset() const { return at_; }

  std::optional<std::uint8_t> Byte() {
    if (at_ >= bytes_.size()) return std::nullopt;
    return static_cast<std::uint8_t>(bytes_[at_++]);
  }
  // Stops at the first byte without the high bit. Ten bytes cover 64 bits, so a tenth byte that
  // still asks for more makes the number invalid rather than shifting past the width of n.
  std::optional<std::uint64_t> Number() {
    std::uint64_t n = 0;
    for (int shift = 0; shift < 64; shift += 7) {
      const auto byte = Byte();
      if (!byte) return std::nullopt;
      n |= static_cast<std::uint64_t>(*byte & 0x7F) << shift;
      if ((*byte & 0x80) == 0) return n;
    }
    return std::nullopt;
  }
  std::optional<std::int64_t> Signed() {
    const auto n = Number();
    if (!n) return std::nullopt;
    return Unzigzag(*n);
  }
  std::optional<std::string> Text() {
    const auto size = Number();
    if (!size) return std::nullopt;
    // Compares with what is left instead of adding to at_, since a damaged size near the 64-bit
    // limit would wrap the sum around. The check also comes before the copy, so a false size
    // allocates nothing.
    if (*size > bytes_.size() - at_) {
      at_ = bytes_.size();  // a text longer than the rest: the file is cut within it
      return std::nullopt;
    }
    std::string text(bytes_.substr(at_, static_cast<std::size_t>(*size)));
    at_ += static_cast<std::size_t>(*size);
    return text;
  }
  std::optional<int> Key() {
    const auto n = Number();
    if (!n || *n > 256) return std::nullopt;
    return static_cast<int>(*n) - 1;
  }

 private:
  std::string_view bytes_;
  std::size_t at_ = 0;
};

// The event's payload, read into `event`; false when it is cut short or makes no sense.
bool ReadPayload(Reader& in, Event& event, std::int64_t& seconds, std::int64_t& milliseconds) {
  switch (event.kind) {
    case Kind::Press:
    case Kind::Repeat:
    case Kind::Release:
    case Kind::EndTap: {
      const auto vk = in.Key();
      if (!vk) return false;
      event.vk = *vk;
      return true;
    }
    case Kind::PressTyping:
    case Kind::RepeatTyping: {
      const auto vk = in.Key();
      const auto ch = vk ? in.Byte() : std::nullopt;
      if (!ch) return false;
      event.vk = *vk;
      event.ch = *ch;
      return true;
    }
    case Kind::Clock: {
      const auto n = in.Number();
      if (!n) return false;
      // The low bit picks the clock and the rest is the zigzagged change. With milliseconds at
      // 1000, the number 65 is odd, so monotonic; 65 >> 1 = 32 unzigzags to 16, and the reading is
      // 1016.
      event.monotonic = (*n & 1) != 0;
      std::int64_t& clock = event.monotonic ? milliseconds : seconds;
      clock += Unzigzag(*n >> 1);
      event.value = clock;
      return true;
    }
    case Kind::Waited: {
      const auto ms = in.Number();
      if (!ms || *ms > static_cast<std::uint64_t>(INT32_MAX)) return false;
      event.value = static_cast<std::int64_t>(*ms);
      return true;
    }
    case Kind::Window: {
      const auto x = in.Number();
      const auto y = x ? in.Number() : std::nullopt;
      if (!y || *x < 1 || *y < 1 || *x > kMaxWindowSide || *y > kMaxWindowSide) return false;
      event.window = {static_cast<int>(*x), static_cast<int>(*y)};
      return true;
    }
    case Kind::FileRead: {
      auto name = in.Text();
      const auto flags = name ? in.Byte() : std::nullopt;
      // Refuses bits above the flag, and the one status value the two low bits can hold beyond
      // Failed, so the cast below gives a declared status.
      if (!flags || (*flags & ~(kSameAsKnown | 3)) != 0 || (*flags & 3) > FileRead::Failed) {
        return false;
      }
      event.name = std::move(*name);
      event.read.status = static_cast<FileRead::Status>(*flags & 3);
      event.sameAsKnown = (*flags & kSameAsKnown) != 0;
      // The same condition as in Encoder::Append: the bytes are absent when missing or already
      // known. If the two differed, the reason would be read from the wrong place.
      if (event.read.status != FileRead::Missing && !event.sameAsKnown) {
        auto bytes = in.Text();
        if (!bytes) return false;
        event.read.bytes = std::move(*bytes);
      }
      auto reason = in.Text();
      if (!reason) return false;
      event.read.reason = std::move(*reason);
      return true;
    }
    case Kind::FileLock: {
      auto name = in.Text();
      const auto had = name ? in.Byte() : std::nullopt;
      auto reason = had && *had <= 1 ? in.Text() : std::nullopt;
      if (!reason) return false;
      event.name = std::move(*name);
      event.written = *had == 1;
      event.reason = std::move(*reason);
      return true;
    }
    case Kind::FileWrite: {
      auto name = in.Text();
      const auto written = name ? in.Byte() : std::nullopt;
      if (!written || *written > 1) return false;
      std::uint64_t hash = 0;
      for (int i = 0; i < 8; ++i) {
        const auto byte = in.Byte();
        if (!byte) return false;
        hash |= static_cast<std::uint64_t>(*byte) << (8 * i);
      }
      auto reason = in.Text();
      if (!reason) return false;
      event.name = std::move(*name);
      event.written = *written == 1;
      event.hash = hash;
      event.reason = std::move(*reason);
      return true;
    }
    case Kind::GameOver: {
      auto callSign = in.Text();
      auto ship = callSign ? in.Text() : std::nullopt;
      const auto score = ship ? in.Signed() : std::nullopt;
      const auto time = score ? in.Signed() : std::nullopt;
      if (!time || *score < INT32_MIN || *score > INT32_MAX || *time < INT32_MIN ||
          *time > INT32_MAX) {
        return false;
      }
      event.game = {std::move(*callSign), std::move(*ship), static_cast<std::int32_t>(*score),
                    static_cast<std::int32_t>(*time)};
      return true;
    }
    case Kind::Mark:
    case Kind::End:
      return true;
  }
  return false;
}

// The next header line (without its line end), or nothing when there is no whole line.
std::optional<std::string_view> Line(std::string_view& bytes) {
  const std::size_t end = bytes.find('\n');
  if (end == std::string_view::npos) return std::nullopt;
  const std::string_view line = bytes.substr(0, end);
  bytes.remove_prefix(end + 1);
  return line;
}

}  // namespace

std::string EncodeHeader(const Header& header) {
  std::string out(kMagicLine);
  out += "\nprogram " + header.program + "\nkeys " + header.keysName + "\t" + header.keysKeypad +
         "\n";
  return out;
}

void Encoder::Append(const Event& event, std::string& out) {
  // Positions must not go backwards, as the unsigned difference would wrap. After pass 5 call 3,
  // an event at pass 5 call 7 stores 0 passes and call 4; one at pass 6 call 2 stores 1 and 2.
  const std::uint64_t passes = event.at.pass - last_.pass;
  const std::uint64_t call = passes == 0 ? event.at.call - last_.call : event.at.call;
  const std::uint64_t head = passes < kPassesInHeadByte ? passes : kPassesInHeadByte;
  // Three passes before a file read give the byte 39. Twenty passes before a clock event give F6,
  // then the number 5 for the passes beyond 15.
  out += static_cast<char>(static_cast<std::uint8_t>(event.kind) | (head << 4));
  if (head == kPassesInHeadByte) PutNumber(out, passes - kPassesInHeadByte);
  PutNumber(out, call);
  last_ = event.at;

  switch (event.kind) {
    case Kind::Press:
    case Kind::Repeat:
    case Kind::Release:
    case Kind::EndTap:
      PutKey(out, event.vk);
      break;
    case Kind::PressTyping:
    case Kind::RepeatTyping:
      PutKey(out, event.vk);
      out += static_cast<char>(event.ch);
      break;
    case Kind::Clock: {
      std::int64_t& clock = event.monotonic ? milliseconds_ : seconds_;
      // A wall clock set back gives a negative change, which zigzag keeps short. From 1000 to 1016
      // milliseconds the change 16 becomes 32, and 32 * 2 + 1 = 65 is written.
      PutNumber(out, Zigzag(event.value - clock) * 2 + (event.monotonic ? 1 : 0));
      clock = event.value;
      break;
    }
    case Kind::Waited:
      PutNumber(out, static_cast<std::uint64_t>(event.value));
      break;
    case Kind::Window:
      PutNumber(out, static_cast<std::uint64_t>(event.window.x));
      PutNumber(out, static_cast<std::uint64_t>(event.window.y));
      break;
    case Kind::FileRead:
      PutText(out, event.name);
      out += static_cast<char>(event.read.status | (event.sameAsKnown ? kSameAsKnown : 0));
      if (event.read.status != FileRead::Missing && !event.sameAsKnown) {
        PutText(out, event.read.bytes);
      }
      PutText(out, event.read.reason);
      break;
    case Kind::FileLock:
      PutText(out, event.name);
      out += static_cast<char>(event.written ? 1 : 0);
      PutText(out, event.reason);
      break;
    case Kind::FileWrite:
      PutText(out, event.name);
      out += static_cast<char>(event.written ? 1 : 0);
      // Shifting the bytes out one by one keeps the file the same whatever the machine's byte
      // order.
      for (int i = 0; i < 8; ++i) out += static_cast<char>((event.hash >> (8 * i)) & 0xFF);
      PutText(out, event.reason);
      break;
    case Kind::GameOver:
      PutText(out, event.game.callSign);
      PutText(out, event.game.ship);
      PutSigned(out, event.game.score);
      PutSigned(out, event.game.seconds);
      break;
    case Kind::Mark:
    case Kind::End:
      break;
  }
}

// Checks the header line by line, then reads events until the bytes end. The program version is
// compared before any event is read. A recording without an end event is accepted as long as it
// stops between two events; `finished` is then false.
std::variant<Recording, std::string> ParseRecording(std::string_view bytes,
                                                    std::string_view program) {
  std::string_view rest = bytes;
  const auto magic = Line(rest);
  if (!magic || *magic != kMagicLine) {
    // Told apart from other files so that a recording with a different format number gets its own
    // message.
    if (bytes.starts_with("varnholt recording ")) {
      return std::string("it is a recording in a format this program does not read");
    }
    return std::string("it is not a recording");
  }
  const auto version = Line(rest);
  const auto keys = version ? Line(rest) : std::nullopt;
  if (!keys || !version->starts_with("program ") || !keys->starts_with("keys ")) {
    return std::string("its header is cut short or damaged");
  }
  Recording recording;
  recording.header.program = std::string(version->substr(8));
  if (recording.header.program != program) {
    return "it was recorded by version " + recording.header.program + ", and this is " +
           std::string(program) + ", which may play it differently";
  }
  const std::string_view mode = keys->substr(5);
  // Without a tab the whole rest is the name and the keypad text stays empty.
  const std::size_t tab = mode.find('\t');
  recording.header.keysName = std::string(mode.substr(0, tab));
  if (tab != std::string_view::npos) recording.header.keysKeypad = std::string(mode.substr(tab + 1));

  // Added to the reader's offsets so that messages count bytes from the start of the file, not of
  // the events.
  const std::size_t headerSize = bytes.size() - rest.size();
  Reader in(rest);
  Position at;
  std::int64_t seconds = 0;
  std::int64_t milliseconds = 0;
  while (!in.AtEnd()) {
    const std::size_t start = headerSize + in.Offset();
    // Tested at the top of the loop, so an end event is accepted only when no byte follows it.
    if (recording.finished) {
      return "it goes on after its end, at byte " + std::to_string(start);
    }
    const std::uint8_t head = *in.Byte();
    const int kind = head & 0x0F;
    std::uint64_t passes = head >> 4;
    if (kind > kMaxKind) return "it has an unknown event at byte " + std::to_string(start);
    if (passes == kPassesInHeadByte) {
      const auto more = in.Number();
      if (!more) return "it is cut short within the event at byte " + std::to_string(start);
      passes += *more;
    }
    const auto call = in.Number();
    Event event;
    event.kind = static_cast<Kind>(kind);
    if (!call || !ReadPayload(in, event, seconds, milliseconds)) {
      // Failing with no bytes left is reported as a cut file, failing earlier as damage.
      // Reader::Text jumps to the end on an oversized length to get the first message.
      if (in.AtEnd()) return "it is cut short within the event at byte " + std::to_string(start);
      return "it has a damaged event at byte " + std::to_string(start);
    }
    // Undoes the differences of Encoder::Append: within a pass the call adds to the previous one,
    // in a later pass it counts from zero.
    at = passes == 0 ? Position{at.pass, at.call + *call} : Position{at.pass + passes, *call};
    event.at = at;
    recording.finished = event.kind == Kind::End;
    recording.events.push_back(std::move(event));
  }
  return recording;
}

std::variant<Recording, std::string> LoadRecording(const std::filesystem::path& path,
                                                   std::string_view program, std::size_t limit) {
  const FileRead file = Disk().Read(path, limit);
  if (file.status == FileRead::Missing) return std::string("there is no such file");
  if (file.status == FileRead::Failed) {
    // Matched by its text, so this must stay the same as the reason the disk read gives for a file
    // over the limit.
    if (file.reason == "too large") return std::string("it is too large to be a recording");
    return "it cannot be read: " + file.reason;
  }
  return ParseRecording(file.bytes, program);
}

// The cast matters where char is signed: a byte of 80 or more would otherwise extend into the
// upper bits and change the hash. Empty input gives the starting value.
std::uint64_t HashBytes(std::string_view bytes) {
  std::uint64_t hash = 14695981039346656037ull;
  for (const char c : bytes) {
    hash ^= static_cast<std::uint8_t>(c);
    hash *= 1099511628211ull;
  }
  return hash;
}

}  // namespace platform::recording
