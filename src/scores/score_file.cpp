// The score file scores.bin: 52-byte records back to back, little-endian, no header.
#include "scores/score_file.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "platform/whole_file.h"

namespace {

constexpr const char* kScoreFileName = "scores.bin";

// Field offsets and widths of one record in the file.
constexpr std::size_t kNameOffset = 0;
constexpr std::size_t kNameBytes = 32;
constexpr std::size_t kShipOffset = 32;
constexpr std::size_t kShipBytes = 10;
constexpr std::size_t kScoreOffset = 44;
constexpr std::size_t kTimeOffset = 48;

using RecordBytes = std::array<unsigned char, kScoreRecordBytes>;

// The characters of `text` before its terminator, at most `limit`.
std::size_t BoundedLength(const char* text, std::size_t limit) {
  return static_cast<std::size_t>(std::find(text, text + limit, '\0') - text);
}

// Copies at most `limit` characters of `text` into `field`; the rest of the field is zero.
template <std::size_t N>
void SetText(char (&field)[N], const std::string& text, std::size_t limit) {
  std::fill(std::begin(field), std::end(field), '\0');
  std::memcpy(field, text.data(), std::min(text.size(), limit));
}

void PutInt32(unsigned char* at, std::int32_t value) {
  const auto bits = static_cast<std::uint32_t>(value);
  for (int i = 0; i < 4; ++i) at[i] = static_cast<unsigned char>(bits >> (8 * i));
}

std::int32_t GetInt32(const unsigned char* at) {
  std::uint32_t bits = 0;
  for (int i = 0; i < 4; ++i) bits |= static_cast<std::uint32_t>(at[i]) << (8 * i);
  return static_cast<std::int32_t>(bits);
}

RecordBytes Encode(const ScoreRecord& record) {
  RecordBytes bytes{};
  // Only the characters before each terminator are copied: padding and the bytes after a
  // terminator stay zero whatever the record's memory holds.
  std::memcpy(bytes.data() + kNameOffset, record.name, BoundedLength(record.name, kNameBytes));
  std::memcpy(bytes.data() + kShipOffset, record.ship, BoundedLength(record.ship, kShipBytes));
  PutInt32(bytes.data() + kScoreOffset, record.score);
  PutInt32(bytes.data() + kTimeOffset, record.time);
  return bytes;
}

ScoreRecord Decode(const unsigned char* bytes) {
  // A field without a terminator is taken whole; the record's spare byte terminates it.
  ScoreRecord record;
  std::memcpy(record.name, bytes + kNameOffset, kNameBytes);
  std::memcpy(record.ship, bytes + kShipOffset, kShipBytes);
  record.score = GetInt32(bytes + kScoreOffset);
  record.time = GetInt32(bytes + kTimeOffset);
  return record;
}

void WriteBlanks(std::ostream& stream, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) stream.put(' ');
}

// The bytes a console acts on instead of showing them (bell, backspace, tab, line feed,
// carriage return): in a name from a hand-made file they would break the table's rows, so a
// line shows this for each. Every other byte shows as its code-page glyph.
constexpr char kPlaceholder = '?';
bool ActsOnTheConsole(char c) { return c == '\a' || c == '\b' || c == '\t' || c == '\n' || c == '\r'; }

// Writes `text` and blanks up to `width` characters (none when the text is as wide or wider).
void WriteColumn(std::ostream& stream, const char* text, std::size_t width) {
  const std::size_t length = std::strlen(text);
  for (std::size_t i = 0; i < length; ++i) stream.put(ActsOnTheConsole(text[i]) ? kPlaceholder : text[i]);
  if (length < width) WriteBlanks(stream, width - length);
}

}  // namespace

ScoreRecord MakeScoreRecord(const std::string& name, const std::string& ship, std::int32_t score,
                            std::int32_t time) {
  ScoreRecord record;
  SetText(record.name, name, kNameBytes - 1);
  SetText(record.ship, ship, kShipBytes - 1);
  record.score = score;
  record.time = time;
  return record;
}

bool LockScoreFile(platform::FileLock& lock, std::string* reason) {
  return lock.Lock(kScoreFileName, platform::kFileLockWaitMs, reason);
}

ScoreFile ReadScoreFile() {
  ScoreFile file;
  const platform::FileRead read = platform::ReadWholeFile(kScoreFileName, kScoreFileLimit);
  if (read.status == platform::FileRead::Failed) file.problem = read.reason;
  const std::size_t count = read.bytes.size() / kScoreRecordBytes;
  const auto* bytes = reinterpret_cast<const unsigned char*>(read.bytes.data());
  file.records.reserve(count);
  for (std::size_t i = 0; i < count; ++i) file.records.push_back(Decode(bytes + i * kScoreRecordBytes));
  return file;
}

std::vector<ScoreRecord> LoadScores() { return ReadScoreFile().records; }

bool SaveScores(const std::vector<ScoreRecord>& list, std::string* reason) {
  std::string bytes;
  bytes.reserve(list.size() * kScoreRecordBytes);
  for (const ScoreRecord& record : list) {
    const RecordBytes encoded = Encode(record);
    bytes.append(reinterpret_cast<const char*>(encoded.data()), encoded.size());
  }
  return platform::ReplaceFile(kScoreFileName, bytes, reason);
}

std::ostream& WriteScoreLine(std::ostream& stream, const ScoreRecord& record) {
  WriteColumn(stream, record.name, 25);
  WriteColumn(stream, record.ship, 15);
  const std::int32_t score = record.score;
  int digits = 0;
  if (score >= 10 && score < 1'000'000) {
    for (std::int32_t limit = 10; score >= limit && digits < 5; limit *= 10) ++digits;
  }
  stream << score;
  WriteBlanks(stream, static_cast<std::size_t>(10 - digits));
  return stream << record.time << " s";
}
