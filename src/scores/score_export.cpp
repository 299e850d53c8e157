// Exporting score records to a tab-separated text file.
#include "scores/score_export.h"

#include <algorithm>
#include <fstream>

std::string ExportLine(const ScoreRecord& record) {
  // Written byte for byte, so the line end is CR LF on every platform.
  return std::string(record.name) + '\t' + record.ship + '\t' + std::to_string(record.score) +
         '\t' + std::to_string(record.time) + "\r\n";
}

bool IsPlainFileName(const std::string& name) {
  return name.find_first_of("/\\:") == std::string::npos;
}

bool ExportScores(const std::string& fileName, const std::vector<ScoreRecord>& list, int count,
                  std::ostream& echo) {
  std::ofstream file(fileName, std::ios::binary | std::ios::trunc);
  if (!file) return false;
  const auto lines = std::min(static_cast<std::size_t>(std::max(count, 0)), list.size());
  for (std::size_t i = 0; i < lines; ++i) {
    const std::string line = ExportLine(list[i]);
    file << line;
    echo << line;
  }
  file.close();
  return !file.fail();
}
