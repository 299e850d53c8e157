// The settings file: written by the menu when a game is launched, read when the game starts.
#include "game/settings_file.h"

#include <filesystem>
#include <limits>
#include <optional>
#include <sstream>

#include "platform/whole_file.h"

namespace {

// The menu writes this name. The reader looks for it first and then for its lower-case
// spelling (a hand-made file), so on a case-sensitive file system it still finds what the
// menu wrote; where case is ignored both names are the same file.
constexpr const char* kWrittenName = "Settings.txt";
constexpr const char* kLowerCaseName = "settings.txt";
// Far more than three lines of settings ever need.
constexpr std::size_t kSettingsLimit = 64 * 1024;

// Room for 29 characters of call sign and the terminator.
constexpr std::streamsize kCallSignBuffer = 30;

// The choice of the last launch when its file could not be written; the game of this run
// still starts from it. Cleared by the next save that succeeds.
std::optional<Settings> g_unsavedSettings;

// Held from the save at launch to the read at the game's start: the hand-over is one step,
// so a copy started at the same moment cannot replace the file in between and have this
// copy fly its ship and call sign.
platform::FileLock g_handOver;

// The three lines, with LF line ends on every system so the file reads back anywhere.
std::string Format(int shipIndex, const std::string& callSign, bool randomCallSign) {
  std::ostringstream out;
  out << shipIndex << '\n' << callSign << '\n' << (randomCallSign ? 1 : 0);
  return out.str();
}

Settings Parse(std::istream& in) {
  Settings settings;
  // Each value is read into a local and kept only when its read succeeded: a failed
  // extraction would otherwise overwrite the default. Once one read fails the stream stays
  // failed, so every later field keeps its default too.
  int shipIndex = 0;
  if (in >> shipIndex) settings.shipIndex = shipIndex;
  in.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
  char callSign[kCallSignBuffer] = {};
  if (in.get(callSign, kCallSignBuffer)) settings.callSign = callSign;
  // A longer call sign keeps its first 29 characters; the flag is on the next line.
  in.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
  bool randomCallSign = true;
  if (in >> randomCallSign) settings.randomCallSign = randomCallSign;
  return settings;
}

}  // namespace

void SaveSettings(int shipIndex, const std::string& callSign, bool randomCallSign) {
  const std::string bytes = Format(shipIndex, callSign, randomCallSign);
  if (g_handOver.Lock(kWrittenName, platform::kFileLockWaitMs) &&
      platform::ReplaceFile(kWrittenName, bytes)) {
    g_unsavedSettings.reset();
    return;
  }
  // Read back as the file would have been, so the game sees the same call sign cut.
  std::istringstream in(bytes);
  g_unsavedSettings = Parse(in);
}

Settings ReadSettings() {
  if (g_unsavedSettings) {
    g_handOver.Release();
    return *g_unsavedSettings;
  }
  platform::FileRead file = platform::ReadWholeFile(kWrittenName, kSettingsLimit);
  if (file.status == platform::FileRead::Missing) {
    file = platform::ReadWholeFile(kLowerCaseName, kSettingsLimit);
  }
  g_handOver.Release();
  if (file.status != platform::FileRead::Read) return Settings{};
  std::istringstream in(file.bytes);
  return Parse(in);
}
