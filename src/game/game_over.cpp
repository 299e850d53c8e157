// The end of a game: the game is added to the score file and the top 20 are shown with this
// game's entries highlighted, until a key is pressed.
#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "console/colours.h"
#include "console/console.h"
#include "game/game_state.h"
#include "menu/backdrop.h"
#include "objects/player.h"
#include "platform/gamepad.h"
#include "platform/platform.h"
#include "platform/system.h"
#include "scores/score_file.h"

namespace {

constexpr std::size_t kShownRanks = 20;
constexpr Colour kThisGameColour = ColourYellow;
constexpr Colour kOtherGameColour = ColourDarkGrey;
constexpr Colour kNotRecordedColour = ColourLightRed;
// From column 14 to the frame's inner edge.
constexpr std::size_t kNotRecordedWidth = 64;

bool SameGame(const ScoreRecord& a, const ScoreRecord& b) {
  return a.score == b.score && std::strcmp(a.name, b.name) == 0;
}

// Below the table: this game is not in the score file, and why.
void ShowNotRecorded(const std::string& problem) {
  std::ostream& out = platform::ConsoleOut();
  SetForeground(kNotRecordedColour);
  MoveCursor(14, 30);
  out << "This game could not be recorded:";
  MoveCursor(14, 31);
  out << problem.substr(0, kNotRecordedWidth);
}

}  // namespace

void GameState::Exit() {
  // Play is over: a pad's A and Start confirm again, B and Back go back.
  platform::SetPadScreen(platform::PadScreen::Menu);
  std::ostream& out = platform::ConsoleOut();
  ClearScreen();
  level = 1;
  // Slot 0 always holds the player's ship; without one there is no game to record.
  const Player* player = g_objects.empty() ? nullptr : dynamic_cast<const Player*>(g_objects[0]);
  if (player == nullptr) return;

  // From the read to the save the table is this copy's: another copy that ends a game at the
  // same time waits, and then reads a table that holds this game.
  platform::FileLock lock;
  std::string lockProblem;
  LockScoreFile(lock, &lockProblem);
  ScoreFile file = ReadScoreFile();
  std::vector<ScoreRecord>& list = file.records;
  const ScoreRecord game = MakeScoreRecord(player->name, player->shipName, player->score, player->playTime);
  platform::NoteGameOver({game.name, game.ship, game.score, game.time});
  list.push_back(game);
  SortScores(list, ByScoreDescending);

  DrawBackdrop();
  SetForeground(ColourWhite);
  MoveCursor(37, 33);
  out << "GAME OVER";
  DrawFrame(8, 8, 63, 22, true);
  SetForeground(ColourLightGrey);
  MoveCursor(14, 7);
  out << "----------======= TOP 20 SCORES ============-----\n";
  MoveCursor(11, 8);
  out << "Name                     Ship          Score      Time";
  int newRow = -1;  // the first row of this game's entries
  for (std::size_t i = 0; i < list.size() && i < kShownRanks; ++i) {
    const std::size_t rank = i + 1;
    const bool thisGame = SameGame(list[i], game);
    if (thisGame && newRow < 0) newRow = 8 + static_cast<int>(rank);
    SetForeground(thisGame ? kThisGameColour : kOtherGameColour);
    MoveCursor(9, 8 + static_cast<int>(rank));
    // Two blanks after ranks 10 to 20, three after 1 to 9: every name starts in column 14.
    out << rank << (rank <= 9 ? ".   " : ".  ");
    WriteScoreLine(out, list[i]);
  }
  out << '\n';
  // A file that could not be read is not saved over: its records would be lost.
  std::string problem;
  if (!file.problem.empty()) {
    problem = "scores.bin could not be read: " + file.problem;
  } else if (!lock.Held()) {
    problem = "scores.bin could not be written: " + lockProblem;
  } else if (std::string reason; !SaveScores(list, &reason)) {
    problem = "scores.bin could not be written: " + reason;
  }
  lock.Release();
  if (!problem.empty()) ShowNotRecorded(problem);
  // A smaller window shows this game's row and keeps "GAME OVER" and the prompt (and why
  // the game was not recorded) at its bottom.
  if (newRow < 0) newRow = 7;
  platform::KeepInView(9, newRow, 70, newRow, problem.empty() ? 33 : 30, 35);
  SetForeground(ColourWhite);
  MoveCursor(25, 35);
  // Keys held when the ship was lost must not answer the prompt, nor their auto-repeats
  // during the second the table stands: only a press made after they are up does.
  FlushInput();
  platform::Sleep(1000);
  platform::WaitForHeldKeysUp();
  platform::SystemCommand("pause");
}
