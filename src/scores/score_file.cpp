// The score file scores.bin: 52-byte records back to back, little-endian, no header.
#include "scores/score_file.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <utility>

namespace {

constexpr const char* kScoreFileName = "scores.bin";
// Written first and renamed over the score file, so a failed save leaves the old one whole.
constexpr const char* kTemporaryName = "scores.bin.tmp";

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

bool SwapNeeded(const ScoreRecord& p, const ScoreRecord& j, int order) {
  switch (order) {
    case ByScoreDescending:
      return j.score > p.score;
    case ByScoreAscending:
      return j.score < p.score;
    case ByNameAscending:
      return std::strcmp(j.name, p.name) < 0;
    case ByNameDescending:
      return std::strcmp(j.name, p.name) > 0;
    default:
      return false;
  }
}

void WriteBlanks(std::ostream& stream, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) stream.put(' ');
}

// Writes `text` and blanks up to `width` characters (none when the text is as wide or wider).
void WriteColumn(std::ostream& stream, const char* text, std::size_t width) {
  const std::size_t length = std::strlen(text);
  stream << text;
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

std::vector<ScoreRecord> LoadScores() {
  std::vector<ScoreRecord> list;
  std::ifstream in(kScoreFileName, std::ios::binary | std::ios::ate);
  if (!in) return list;
  const std::streamoff size = in.tellg();
  if (size <= 0) return list;
  const std::size_t count = static_cast<std::size_t>(size) / kScoreRecordBytes;
  std::vector<unsigned char> bytes(count * kScoreRecordBytes);
  in.seekg(0);
  if (!in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size())))
    return list;
  list.reserve(count);
  for (std::size_t i = 0; i < count; ++i) list.push_back(Decode(bytes.data() + i * kScoreRecordBytes));
  return list;
}

void SaveScores(const std::vector<ScoreRecord>& list) {
  std::vector<unsigned char> bytes;
  bytes.reserve(list.size() * kScoreRecordBytes);
  for (const ScoreRecord& record : list) {
    const RecordBytes encoded = Encode(record);
    bytes.insert(bytes.end(), encoded.begin(), encoded.end());
  }
  {
    std::ofstream out(kTemporaryName, std::ios::binary | std::ios::trunc);
    if (!out) return;
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    out.flush();
    out.close();
    if (!out) {
      std::remove(kTemporaryName);
      return;
    }
  }
  std::error_code error;
  std::filesystem::rename(kTemporaryName, kScoreFileName, error);
  if (error) std::remove(kTemporaryName);
}

void SortScores(std::vector<ScoreRecord>& list, int order) {
  for (std::size_t p = 0; p + 1 < list.size(); ++p) {
    for (std::size_t j = p + 1; j < list.size(); ++j) {
      if (SwapNeeded(list[p], list[j], order)) std::swap(list[p], list[j]);
    }
  }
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
