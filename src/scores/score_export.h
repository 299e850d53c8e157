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
// True when Windows can hold a file of this name: no device name (con, nul, aux, prn,
// com1-com9, lpt1-lpt9 and their superscript-digit forms, in any case, with or without an
// extension) and none of < > " | ? * or the control characters. Applied to exports where
// platform::FileNamesFollowWindowsRules.
bool IsWindowsFileName(const std::string& name);
// Creates or replaces `fileName` (code-page-437 text as typed; the file system gets it in
// Unicode) with the export lines of the first `count` records of `list` (none for 0 or
// less, all for more than there are), and echoes those lines to `echo`. False when the file
// could not be written, when the name is one of the game's own files, and when it holds the
// substitute of a typed letter the code page lacks (on every system: it is never written
// under a name without that letter).
bool ExportScores(const std::string& fileName, const std::vector<ScoreRecord>& list, int count,
                  std::ostream& echo);
