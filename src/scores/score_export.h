// The text export of score records: one tab-separated line per record, CR LF line ends.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "scores/score_file.h"

// Name, ship, score and time, separated by tabs, then CR LF; no padding and no rank.
std::string ExportLine(const ScoreRecord& record);
// True when `name` names a file in the working directory: it holds no path separator
// ('/' or '\') and no drive colon. Any such name stays inside the working directory.
bool IsPlainFileName(const std::string& name);
// Creates or empties `fileName` and writes the export lines of the first `count` records of
// `list` (none for 0 or less, all for more than there are), each line also to `echo`.
// False when the file could not be created or written.
bool ExportScores(const std::string& fileName, const std::vector<ScoreRecord>& list, int count,
                  std::ostream& echo);
