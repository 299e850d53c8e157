// Exporting score records to a tab-separated text file.
#include "scores/score_export.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <string_view>
#include <system_error>

#include "platform/console_model.h"
#include "platform/cp437.h"
#include "platform/whole_file.h"

namespace fs = std::filesystem;

namespace {

// The game's own files in the working directory, which an export must not replace.
constexpr std::array<std::string_view, 3> kGameFiles = {"settings.txt", "ships1.txt", "scores.bin"};

char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool SameLetters(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                            [](char x, char y) { return Lower(x) == Lower(y); });
}

// The file system's name for a name typed in code page 437: UTF-8 on POSIX, UTF-16 on
// Windows, through the path's Unicode constructor.
fs::path UnicodePath(const std::string& cp437) {
  std::string utf8;
  for (const char c : cp437) platform::AppendUtf8(utf8, platform::Cp437ToUnicode(static_cast<unsigned char>(c)));
  return fs::path(std::u8string(utf8.begin(), utf8.end()));
}

// A name of the game's files, in any case (some file systems ignore it), or another name
// for one of them (a link to it).
bool NamesGameFile(const std::string& typed, const fs::path& path) {
  for (const std::string_view own : kGameFiles) {
    std::error_code error;
    if (SameLetters(typed, own) || fs::equivalent(path, std::string(own), error)) return true;
  }
  return false;
}

}  // namespace

std::string ExportLine(const ScoreRecord& record) {
  // Written byte for byte, so the line end is CR LF on every platform.
  return std::string(record.name) + '\t' + record.ship + '\t' + std::to_string(record.score) +
         '\t' + std::to_string(record.time) + "\r\n";
}

bool IsPlainFileName(const std::string& name) {
  return name.find_first_of("/\\:") == std::string::npos;
}

bool IsWindowsFileName(const std::string& name) {
  const auto excluded = [](unsigned char c) { return c < 0x20 || std::string_view("<>\"|?*").find(static_cast<char>(c)) != std::string_view::npos; };
  if (std::any_of(name.begin(), name.end(), [&](char c) { return excluded(static_cast<unsigned char>(c)); })) return false;
  // A device is named by what comes before the first full stop, trailing blanks ignored.
  std::string base = name.substr(0, name.find('.'));
  base.erase(base.find_last_not_of(' ') + 1);
  for (char& c : base) c = Lower(c);
  if (base == "con" || base == "nul" || base == "aux" || base == "prn") return false;
  // COM1 to COM9 and LPT1 to LPT9, also with a superscript digit (COM¹, COM², COM³).
  const auto digit = [](char c) {
    const char32_t ch = platform::Cp437ToUnicode(static_cast<unsigned char>(c));
    return (ch >= U'1' && ch <= U'9') || ch == U'\u00B9' || ch == U'\u00B2' || ch == U'\u00B3';
  };
  const bool numbered = base.size() == 4 && (base.starts_with("com") || base.starts_with("lpt")) &&
                        digit(base[3]);
  return !numbered;
}

bool ExportScores(const std::string& fileName, const std::vector<ScoreRecord>& list, int count,
                  std::ostream& echo) {
  // A letter the code page lacks was typed as the substitute: the file would get another name.
  if (fileName.find(static_cast<char>(platform::kSubstituteByte)) != std::string::npos) return false;
  const fs::path path = UnicodePath(fileName);
  if (NamesGameFile(fileName, path)) return false;
  if (platform::FileNamesFollowWindowsRules() && !IsWindowsFileName(fileName)) return false;
  const auto lines = std::min(static_cast<std::size_t>(std::max(count, 0)), list.size());
  std::string bytes;
  for (std::size_t i = 0; i < lines; ++i) bytes += ExportLine(list[i]);
  if (!platform::ReplaceFile(path, bytes)) return false;
  echo << bytes;
  return true;
}
