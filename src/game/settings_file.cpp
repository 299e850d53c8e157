// The settings file: written by the menu when a game is launched, read when the game starts.
#include "game/settings_file.h"

#include <filesystem>
#include <fstream>
#include <limits>

namespace {

// The menu writes this name. The reader looks for it first and then for its lower-case
// spelling (a hand-made file), so on a case-sensitive file system it still finds what the
// menu wrote; where case is ignored both names are the same file.
constexpr const char* kWrittenName = "Settings.txt";
constexpr const char* kLowerCaseName = "settings.txt";

// Room for 29 characters of call sign and the terminator.
constexpr std::streamsize kCallSignBuffer = 30;

}  // namespace

void SaveSettings(int shipIndex, const std::string& callSign, bool randomCallSign) {
  std::ofstream out(kWrittenName, std::ios::trunc);
  if (!out) return;
  out << shipIndex << '\n' << callSign << '\n' << (randomCallSign ? 1 : 0);
}

Settings ReadSettings() {
  Settings settings;
  std::error_code error;
  const char* name = std::filesystem::exists(kWrittenName, error) ? kWrittenName : kLowerCaseName;
  std::ifstream in(name);
  if (!in) return settings;

  // Each value is read into a local and kept only when its read succeeded: a failed
  // extraction would otherwise overwrite the default. Once one read fails the stream stays
  // failed, so every later field keeps its default too.
  int shipIndex = 0;
  if (in >> shipIndex) settings.shipIndex = shipIndex;
  in.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
  char callSign[kCallSignBuffer] = {};
  if (in.get(callSign, kCallSignBuffer)) settings.callSign = callSign;
  bool randomCallSign = true;
  if (in >> randomCallSign) settings.randomCallSign = randomCallSign;
  return settings;
}
