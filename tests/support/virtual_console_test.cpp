// The shared virtual-console fixture and golden-screen comparison.
#include "support/virtual_console_test.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "console/base_state.h"
#include "console/console.h"
#include "game/game_state.h"
#include "objects/base_object.h"
#include "objects/cheats.h"
#include "objects/falcon.h"
#include "objects/valkyrie.h"
#include "platform/gamepad.h"
#include "platform/system.h"

// The state pointers are only cleared, nothing is deleted through them, while the game objects go
// through DeleteObjects.
void ResetProcessState() {
  g_frame = 0;
  g_currentState = nullptr;
  g_states[0] = nullptr;
  g_states[1] = nullptr;
  g_wideOutputReady = false;
  DeleteObjects(g_objects);
  g_cheats = 0;
  g_lastUpdateFrame = 0;
  Falcon::lastFrame = 0;
  Valkyrie::lastFrame = 0;
  platform::Srand(1);
  platform::ResetConsoleStreams();
  platform::SetPadScreen(platform::PadScreen::Menu);
  platform::SetGamepadName("");
}

void VirtualConsoleTest::SetUp() { UsePlatform({80, 40}, {80, 40}); }

void VirtualConsoleTest::TearDown() {
  ResetProcessState();
  // Uninstalled here because the fixture still owns the platform and destroys it only after
  // TearDown.
  platform::Install(nullptr);
}

// May be called again within a test. Assigning platform_ destroys the previous platform, so
// Install has to follow at once with the new pointer, and the console is captured only after that.
void VirtualConsoleTest::UsePlatform(platform::Coord buffer, platform::Coord largest) {
  ResetProcessState();
  platform_ = std::make_unique<platform::VirtualPlatform>(buffer, largest);
  platform::Install(platform_.get());
  CaptureConsole();
}

// `length` counts cells, not bytes: a character outside ASCII adds several bytes to the result.
std::string VirtualConsoleTest::TextAt(int x, int y, int length) const {
  std::string out;
  for (int i = 0; i < length; ++i) platform::AppendUtf8(out, platform_->Console().At(x + i, y).ch);
  return out;
}

void ExpectGoldenScreen(const std::string& name, const std::string& dump) {
  const std::string path = std::string(VARNHOLT_GOLDEN_DIR) + "/" + name + ".txt";
  const char* update = std::getenv("VARNHOLT_UPDATE_GOLDEN");
  // Only the exact value "1" rewrites the file, and the test then passes this point without
  // comparing anything.
  if (update != nullptr && std::string(update) == "1") {
    std::ofstream(path, std::ios::binary) << dump;
    return;
  }
  std::ifstream in(path, std::ios::binary);
  // A failed ASSERT leaves only this function; the calling test carries on.
  ASSERT_TRUE(in) << "missing golden screen " << path
                  << " (run the tests with VARNHOLT_UPDATE_GOLDEN=1 to write it)";
  std::stringstream expected;
  expected << in.rdbuf();
  EXPECT_EQ(expected.str(), dump) << "screen differs from " << path;
}

std::string Foregrounds(const platform::ConsoleModel& screen, int x, int y, int length) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string out;
  // The low four bits of the attribute hold the foreground, so 0x1E gives 'E'.
  for (int i = 0; i < length; ++i) out += kHex[screen.At(x + i, y).attr & 0x0F];
  return out;
}
