// The high-score browser: the top 20 of scores.bin in four orders, and the text export.
#include <algorithm>
#include <ostream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "console/colours.h"
#include "console/console.h"
#include "console/key_latch.h"
#include "console/line_input.h"
#include "menu/menu_state.h"
#include "platform/system.h"
#include "platform/virtual_keys.h"
#include "scores/score_export.h"
#include "scores/score_file.h"

namespace {

constexpr int kItemCount = 5;
constexpr int kItemRow = 35;
constexpr int kEventsPerCycle = 5;
constexpr std::size_t kTableRows = 20;
// Table rows fill columns 6 to 78, up to the frame's right edge.
constexpr int kTableColumn = 6;
constexpr std::size_t kTableWidth = 79 - kTableColumn;

struct BrowserItem {
  int column;
  const char* selected;
  const char* plain;
};
// Item 0 leaves the browser; items 1 to 4 are the ScoreOrder of the same number.
constexpr BrowserItem kItems[kItemCount] = {
    {7, "<BACK> ", " BACK "},
    {22, "<Scores 9-1>", " Scores 9-1 "},
    {37, "<Scores 1-9>", " Scores 1-9 "},
    {52, "<Name A-Z>", " Name A-Z "},
    {67, "<Name Z-A>", " Name Z-A "},
};

// One run of the browser; `selection` and `keyHeld` are the menu's own.
class Browser {
 public:
  explicit Browser(MenuState& menu) : menu_(menu) {}

  void Run() {
    ClearScreen();
    platform::Sleep(150);
    ScoreFile file = ReadScoreFile();
    list_ = std::move(file.records);
    problem_ = std::move(file.problem);
    menu_.selection = 1;
    menu_.keyHeld = true;
    while (running_) {
      DrawCycle();
    }
    ClearScreen();
    FlushInput();
    platform::Sleep(100);
  }

 private:
  // The frame and help lines, then five events, each after the items are redrawn.
  void DrawCycle() {
    std::ostream& out = platform::ConsoleOut();
    LockWindowUpdate(nullptr);
    FlushInput();
    // A smaller window shows the table from its top and keeps the count, the items and the
    // hints at its bottom.
    platform::KeepInView(0, 5, 79, 28, 31, 39);
    SetForeground(ColourDarkGrey);
    DrawFrame(0, 0, 80, 39, false);
    MoveCursor(24, 31);
    out << "total of " << list_.size() << " scores, showing top 20";
    if (!problem_.empty()) {
      // Below the count, within the frame: why the count is what it is.
      SetForeground(ColourLightRed);
      MoveCursor(24, 32);
      out << ("scores.bin could not be read: " + problem_).substr(0, 79 - 24);
      SetForeground(ColourDarkGrey);
    }
    MoveCursor(24, 33);
    out << "Press S to save to text file";
    MoveCursor(22, 39);
    out << "Use your LEFT/RIGHT keys, hit enter ";
    for (int i = 0; i < kEventsPerCycle; ++i) {
      DrawItems();
      if (running_) WaitForEvent();
    }
  }

  void DrawItems() const {
    std::ostream& out = platform::ConsoleOut();
    for (int k = 0; k < kItemCount; ++k) {
      MoveCursor(kItems[k].column, kItemRow);
      if (k == menu_.selection) {
        SetForeground(ColourYellow);
        out << kItems[k].selected;
      } else {
        SetForeground(k != 0 && k == orderApplied_ ? ColourDarkYellow : ColourDarkGrey);
        out << kItems[k].plain;
      }
    }
  }

  // Polls until one key acts; the first pass acts as if Enter had been pressed.
  void WaitForEvent() {
    const KeyAction actions[] = {
        {'S', [&] { Export(); }},
        {platform::VK_LEFT,
         [&] { menu_.selection = (menu_.selection == 0) ? kItemCount - 1 : menu_.selection - 1; }},
        {platform::VK_RIGHT,
         [&] { menu_.selection = (menu_.selection + 1 == kItemCount) ? 0 : menu_.selection + 1; }},
        {platform::VK_ESCAPE,
         [&] {
           Leave();
           menu_.selection = 0;
         }},
        {'I', [&] { Leave(); }},
        {platform::VK_RETURN,
         [&] {
           firstPass_ = false;
           Activate();
         }},
    };
    PollKeyActions(menu_.keyHeld, actions, firstPass_ ? platform::VK_RETURN : 0);
  }

  void Leave() {
    running_ = false;
    ClearScreen();
    FlushInput();
  }

  void Activate() {
    if (menu_.selection == 0) {
      Leave();
      menu_.selection = 0;
      return;
    }
    ApplyOrder(menu_.selection);
    ShowTable();
  }

  void ApplyOrder(int order) {
    orderApplied_ = order;
    SortScores(list_, order);
  }

  // Printed over the previous table, which has the same rows. Each row is written to its
  // full width, blanks after the line, so a shorter line leaves nothing of a longer one
  // behind; a line too long for the frame (a 31-character name, a large score) is cut there.
  void ShowTable() const {
    std::ostream& out = platform::ConsoleOut();
    MoveCursor(9, 5);
    SetForeground(ColourLightGrey);
    out << "-----------------=========== SCORES  ============-------------\n";
    out << "          Name                     Ship          Score      Time";
    const std::size_t rows = std::min(kTableRows, list_.size());
    for (std::size_t i = 0; i < rows; ++i) {
      SetForeground(ColourDarkGrey);
      MoveCursor(kTableColumn, 9 + static_cast<int>(i));
      std::ostringstream line;
      line << i + 1 << (i + 1 <= 9 ? ".   " : ".  ");
      WriteScoreLine(line, list_[i]) << "  ";
      std::string text = line.str();
      text.resize(kTableWidth, ' ');
      out << text;
    }
  }

  void Export() {
    std::ostream& out = platform::ConsoleOut();
    std::istream& in = platform::ConsoleIn();
    ClearScreen();
    platform::KeepInView(10, 20, 79, 21);
    // S may still be down: neither it nor its repeats type into the count.
    platform::WaitForHeldKeysUp();
    MoveCursor(10, 20);
    SetForeground(ColourDarkGrey);
    out << "How many records would you like to save? (0 - " << list_.size() << ") :";
    SetForeground(ColourYellow);
    // A count beyond the int range is held at its end: a huge one exports every record.
    const int count = ReadInputNumber(in);
    MoveCursor(10, 21);
    SetForeground(ColourDarkGrey);
    out << "File name to use _______________.txt";
    DiscardInputLine(in);
    SetForeground(ColourYellow);
    MoveCursor(27, 21);
    const std::string typed = ReadInputLine(in);
    menu_.keyHeld = true;
    firstPass_ = false;

    if (menu_.selection == 0) {
      Leave();
      menu_.selection = 0;
      return;
    }
    ApplyOrder(menu_.selection);
    MoveCursor(9, 5);
    SetForeground(ColourLightGrey);
    const std::string fileName = typed + ".txt";
    if (!IsPlainFileName(typed)) {
      out << "\n\n" << fileName << " was not written: a file name must not contain / \\ or :\n\n\n ";
    } else if (ExportScores(fileName, list_, count, out)) {
      out << "\n\nrecord written\n\n\n ";
    } else {
      out << "\n\ncould not write " << fileName << "\n\n\n ";
    }
    platform::KeepInView(0, g_console->Cursor().y - 4, 79, g_console->Cursor().y);
    // The Enter that ended the file name may still be down, or repeating.
    platform::WaitForHeldKeysUp();
    platform::SystemCommand("pause");
    ClearScreen();
  }

  MenuState& menu_;
  std::vector<ScoreRecord> list_;
  std::string problem_;  // why scores.bin could not be read, if it could not
  bool running_ = true;
  bool firstPass_ = true;
  int orderApplied_ = 1;
};

}  // namespace

void MenuState::ShowHighScores() { Browser(*this).Run(); }
