// The score file: 52-byte records back to back, and the operations on lists of them.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

// In memory each text field has one byte more than in the file, so a full field read from
// a file that was not written by the game still ends in a terminator.
struct ScoreRecord {
  char name[33] = {};  // call sign, NUL-terminated; at most 31 characters in games recorded here
  char ship[11] = {};  // ship name, NUL-terminated; at most 9 characters in games recorded here
  std::int32_t score = 0;
  std::int32_t time = 0;  // seconds of play
};

// The size of one record in scores.bin; records are encoded field by field, little-endian.
inline constexpr std::size_t kScoreRecordBytes = 52;

enum ScoreOrder {
  ByScoreDescending = 1,
  ByScoreAscending = 2,
  ByNameAscending = 3,
  ByNameDescending = 4,
};

// A record for a finished game; name and ship are cut to fit their fields.
ScoreRecord MakeScoreRecord(const std::string& name, const std::string& ship, std::int32_t score,
                            std::int32_t time);
// Every whole record of scores.bin in the working directory; empty when it cannot be read.
std::vector<ScoreRecord> LoadScores();
// Replaces scores.bin with the list; a failed save leaves the old file intact.
void SaveScores(const std::vector<ScoreRecord>& list);
// The exchange sort in one of the four orders (a ScoreOrder number).
void SortScores(std::vector<ScoreRecord>& list, int order);
// One record as a table line, without a line end.
std::ostream& WriteScoreLine(std::ostream& stream, const ScoreRecord& record);
