// The score file: 52-byte records back to back, and the operations on lists of them.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "platform/whole_file.h"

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

// The largest score file read: far beyond any real table (1.3 million games), small enough
// to hold in memory. A larger file is not read, and so not saved over.
inline constexpr std::size_t kScoreFileLimit = 64 * 1024 * 1024;

// What reading scores.bin gave.
struct ScoreFile {
  std::vector<ScoreRecord> records;  // every whole record read
  // Empty when the file was read whole or is not there; otherwise why it could not be read
  // ("not a regular file", "Permission denied"), and then it must not be saved over.
  std::string problem;
};

// A record for a finished game; name and ship are cut to fit their fields.
ScoreRecord MakeScoreRecord(const std::string& name, const std::string& ship, std::int32_t score,
                            std::int32_t time);
// Game over, before it reads the file: takes the lock under which every copy of the game
// reads, extends and replaces scores.bin, waiting a few seconds at most. False when it could
// not be had, and then `reason` says why.
bool LockScoreFile(platform::FileLock& lock, std::string* reason);
// Game over: scores.bin of the working directory, and whether it may be saved over.
ScoreFile ReadScoreFile();
// Browser: the records of ReadScoreFile; empty when the file cannot be read.
std::vector<ScoreRecord> LoadScores();
// Replaces scores.bin with the list. False when that failed, and then the old file is whole
// and `reason` (if given) says why.
bool SaveScores(const std::vector<ScoreRecord>& list, std::string* reason = nullptr);
// Reorders the list in one of the four orders (a ScoreOrder number) exactly as the exchange
// sort does (each position in turn swapped with every later record that should precede it),
// ties included, in O(n log n).
void SortScores(std::vector<ScoreRecord>& list, int order);
// One record as a table line, without a line end; a byte of its texts that a console would
// act on (line feed, tab ...) shows as '?', so the line stays one row. The record is unchanged.
std::ostream& WriteScoreLine(std::ostream& stream, const ScoreRecord& record);
