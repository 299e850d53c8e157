// The settings file: the three lines the menu writes and what the game start reads back.
#include <gtest/gtest.h>

#ifndef _WIN32
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <filesystem>
#include <string>

#include "game/settings_file.h"
#include "support/failing_save.h"
#include "support/scoped_work_dir.h"

TEST(SettingsFileTest, WritesThreeLinesWithNoLineEndAfterTheFlag) {
  ScopedWorkDir dir;
  SaveSettings(2, "Ace", false);
  EXPECT_EQ(ReadFileBytes("Settings.txt"), "2\nAce\n0");
  SaveSettings(0, "Zed Zulu", true);
  EXPECT_EQ(ReadFileBytes("Settings.txt"), "0\nZed Zulu\n1");
}

TEST(SettingsFileTest, ReaderFindsWhatTheWriterWrote) {
  ScopedWorkDir dir;
  SaveSettings(1, "Ace", false);
  const Settings read = ReadSettings();
  EXPECT_EQ(read.shipIndex, 1);
  EXPECT_EQ(read.callSign, "Ace");
  EXPECT_FALSE(read.randomCallSign);
}

TEST(SettingsFileTest, WrittenNameWinsOverALowerCaseFile) {
  ScopedWorkDir dir;
  WriteFileBytes("settings.txt", "1\nOld\n0");
  EXPECT_EQ(ReadSettings().callSign, "Old");  // a hand-made file alone is read
  SaveSettings(2, "New", false);
  if (std::filesystem::equivalent("settings.txt", "Settings.txt")) GTEST_SKIP() << "case-insensitive file system";
  EXPECT_EQ(ReadSettings().callSign, "New");
}

TEST(SettingsFileTest, ReadsFieldsUntilTheFirstFailure) {
  struct Case {
    const char* content;  // nullptr: no settings file
    int shipIndex;
    const char* callSign;
    bool randomCallSign;
  };
  const std::string thirtyFile = "1\n" + std::string(30, 'x') + "\n0";
  const std::string fiftyFile = "2\n" + std::string(50, 'y') + "\n1";
  const std::string longestFile = "0\n" + std::string(99, 'z') + "\n0\n";
  const Case cases[] = {
      {"2\nAce\n0", 2, "Ace", false},
      {"1\nAce\n1", 1, "Ace", true},
      {nullptr, 0, "", true},
      {"", 0, "", true},
      // A longer call sign keeps its first 29 characters; the flag is on the next line.
      {thirtyFile.c_str(), 1, "xxxxxxxxxxxxxxxxxxxxxxxxxxxxx", false},
      {fiftyFile.c_str(), 2, "yyyyyyyyyyyyyyyyyyyyyyyyyyyyy", true},
      {longestFile.c_str(), 0, "zzzzzzzzzzzzzzzzzzzzzzzzzzzzz", false},
      {"1\n29 characters are kept ok\n0", 1, "29 characters are kept ok", false},
      // An empty call-sign line fails that read and everything after it.
      {"2\n\n0", 2, "", true},
      {"two\nAce\n0", 0, "", true},
      // Hand-edited indexes come through as numbers; the game start decides what they build.
      {"-7\nAce\n0", -7, "Ace", false},
      {"99999999999999\nAce\n0", 0, "", true},
      {"1  trailing words\nAce  \n 0", 1, "Ace  ", false},
      {"1\nAce\n5", 1, "Ace", true},
  };
  for (const Case& c : cases) {
    ScopedWorkDir dir;
    if (c.content != nullptr) WriteFileBytes("Settings.txt", c.content);
    const Settings read = ReadSettings();
    const std::string label = c.content != nullptr ? c.content : "(no file)";
    EXPECT_EQ(read.shipIndex, c.shipIndex) << label;
    EXPECT_EQ(read.callSign, c.callSign) << label;
    EXPECT_EQ(read.randomCallSign, c.randomCallSign) << label;
  }
}

// A full disk keeps the old file whole, and the game of this run still gets the choice the
// menu made: the failed save is remembered until a save succeeds.
TEST(SettingsFileTest, FailedSaveKeepsTheOldFileAndTheChoice) {
  ScopedWorkDir dir;
  SaveSettings(0, "Old", false);
  {
    ScopedFailingSave full("Settings.txt", 4);
    if (!full.Active()) GTEST_SKIP() << "no failing save here";
    SaveSettings(2, "A call sign longer than twenty-nine", false);
  }
  EXPECT_EQ(ReadFileBytes("Settings.txt"), "0\nOld\n0");
  Settings read = ReadSettings();
  EXPECT_EQ(read.shipIndex, 2);
  EXPECT_EQ(read.callSign, "A call sign longer than twent");
  EXPECT_FALSE(read.randomCallSign);

  SaveSettings(1, "New", true);
  WriteFileBytes("Settings.txt", "1\nEdited\n0");
  read = ReadSettings();
  EXPECT_EQ(read.callSign, "Edited");
}

#ifndef _WIN32
// Another copy that launches between this copy's save and its game's start does not make
// this copy fly its choice: it waits for the hand-over, and gives up on its own save when it
// has waited too long (then its own game still gets its choice, and this one is kept).
TEST(SettingsFileTest, HandOverFromSaveToGameStartIsNotBrokenByAnotherCopy) {
  ScopedWorkDir dir;
  SaveSettings(0, "Ann", false);
  const pid_t other = fork();
  ASSERT_GE(other, 0);
  if (other == 0) {
    SaveSettings(2, "Bob", false);
    _exit(ReadSettings().callSign == "Bob" ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(other, &status, 0), other);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the other copy lost its choice";
  const Settings read = ReadSettings();
  EXPECT_EQ(read.shipIndex, 0);
  EXPECT_EQ(read.callSign, "Ann");
  EXPECT_EQ(ReadFileBytes("Settings.txt"), "0\nAnn\n0");
}
#endif
