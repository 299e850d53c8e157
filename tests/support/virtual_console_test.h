// Shared fixture: a fresh virtual platform installed, and every process-wide value reset.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/virtual/virtual_platform.h"

// Resets every process-wide value of the game to its program-start value.
void ResetProcessState();

class VirtualConsoleTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Replaces the platform with one of another size (buffer, largest window).
  void UsePlatform(platform::Coord buffer, platform::Coord largest);

  platform::VirtualPlatform& Platform() { return *platform_; }
  platform::ConsoleModel& Screen() { return platform_->Console(); }
  // The text of `length` cells of row y from column x, as UTF-8.
  std::string TextAt(int x, int y, int length) const;
  std::uint16_t AttrAt(int x, int y) const { return platform_->Console().At(x, y).attr; }

 private:
  std::unique_ptr<platform::VirtualPlatform> platform_;
};

// The foreground of each of `length` cells from (x, y), one hex digit per cell.
std::string Foregrounds(const platform::ConsoleModel& screen, int x, int y, int length);

// Compares `dump` with tests/golden/<name>.txt; with VARNHOLT_UPDATE_GOLDEN=1 in the
// environment it writes the file instead.
void ExpectGoldenScreen(const std::string& name, const std::string& dump);
