#include "console/loading_screen.h"

#include <ostream>
#include <string>

#include "console/console.h"
#include "platform/system.h"

namespace {

constexpr int kBarColumn = 30;
constexpr int kBarRow = 20;
constexpr int kBarCells = 20;
constexpr int kBarStepMs = 50;
constexpr char kLightShade = static_cast<char>(176);
constexpr char kFullBlock = static_cast<char>(219);

}  // namespace

void WriteKeyHint(int x, int y, const char* key, const char* action) {
  std::ostream& out = platform::ConsoleOut();
  MoveCursor(x, y);
  SetForeground(8);
  out << "Use ";
  SetForeground(14);
  out << key;
  SetForeground(8);
  out << action;
}

void DrawEmptyLoadingBar() { platform::ConsoleOut() << std::string(kBarCells, kLightShade); }

void FillLoadingBar() {
  std::ostream& out = platform::ConsoleOut();
  MoveCursor(kBarColumn, kBarRow);
  SetForeground(15);
  for (int i = 0; i < kBarCells; ++i) {
    out << kFullBlock;
    platform::Sleep(kBarStepMs);
  }
}
