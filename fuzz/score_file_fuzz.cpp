// Fuzzes the score file's reader, the four sorts and the table line of each record.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <sstream>
#include <vector>

#include "fuzz_check.h"
#include "scores/score_file.h"

namespace {

// Writes each input as the score file, reads it back and checks the record count, the terminated
// texts and the sorts. To show that a sort neither loses nor changes a record, the sorted list and
// an untouched copy are both put into ByBytes order and compared with SameRecord.
bool SameRecord(const ScoreRecord& a, const ScoreRecord& b) {
  return std::memcmp(a.name, b.name, sizeof a.name) == 0 &&
         std::memcmp(a.ship, b.ship, sizeof a.ship) == 0 && a.score == b.score && a.time == b.time;
}

// Compares every field, so two records tie only when SameRecord holds for them. That gives equal
// sets of records one arrangement, whatever order they started in and although std::sort is not
// stable.
bool ByBytes(const ScoreRecord& a, const ScoreRecord& b) {
  if (const int c = std::memcmp(a.name, b.name, sizeof a.name); c != 0) return c < 0;
  if (const int c = std::memcmp(a.ship, b.ship, sizeof a.ship); c != 0) return c < 0;
  if (a.score != b.score) return a.score < b.score;
  return a.time < b.time;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::EnterScratchDirectory();
  fuzz::WriteInput("scores.bin", data, size);
  const ScoreFile file = ReadScoreFile();
  FUZZ_CHECK(file.problem.empty());
  // The division drops a partial record at the end: an input one byte short of two records must
  // give one, and an empty input none, both without a problem reported.
  FUZZ_CHECK(file.records.size() == size / kScoreRecordBytes);
  for (const ScoreRecord& r : file.records) {
    FUZZ_CHECK(r.name[sizeof r.name - 1] == '\0');
    FUZZ_CHECK(r.ship[sizeof r.ship - 1] == '\0');
    std::ostringstream line;
    WriteScoreLine(line, r);
  }

  std::vector<ScoreRecord> reference = file.records;
  std::sort(reference.begin(), reference.end(), ByBytes);
  for (const int order : {ByScoreDescending, ByScoreAscending, ByNameAscending, ByNameDescending}) {
    std::vector<ScoreRecord> sorted = file.records;
    SortScores(sorted, order);
    // Neighbours are compared from index 1, so lists of no or one record pass. Equal scores are
    // allowed in both score orders.
    for (std::size_t i = 1; i < sorted.size(); ++i) {
      if (order == ByScoreDescending) FUZZ_CHECK(sorted[i - 1].score >= sorted[i].score);
      if (order == ByScoreAscending) FUZZ_CHECK(sorted[i - 1].score <= sorted[i].score);
    }
    // The same records, only reordered.
    std::sort(sorted.begin(), sorted.end(), ByBytes);
    FUZZ_CHECK(std::equal(sorted.begin(), sorted.end(), reference.begin(), reference.end(), SameRecord));
  }
  return 0;
}
