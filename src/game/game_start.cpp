// The start of a game: the saved choices, the chosen ship and the opening enemies, and the
// instruction screen with its one-second bar.
#include <memory>
#include <string>
#include <utility>

#include "console/console.h"
#include "console/loading_screen.h"
#include "game/game_state.h"
#include "game/settings_file.h"
#include "game/ship_file.h"
#include "objects/base_object.h"
#include "objects/enemy.h"
#include "platform/gamepad.h"
#include "objects/falcon.h"
#include "objects/nemo.h"
#include "objects/player.h"
#include "objects/valkyrie.h"
#include "platform/system.h"

namespace {

struct Position {
  int x, y;
};
constexpr Position kOpeningEnemies[] = {{10, 5}, {35, 5}, {70, 5}, {63, 10}, {15, 10}};

// The ship class of a saved index; any index but 0, 1 and 2 flies a plain Player.
std::unique_ptr<Player> BuildShip(int shipIndex, const ShipRecord& record, const std::string& name) {
  switch (shipIndex) {
    case 0:
      return std::make_unique<Valkyrie>(record.x, record.y, record.art, record.foreground,
                                        record.background, name);
    case 1:
      return std::make_unique<Falcon>(record.x, record.y, record.art, record.foreground,
                                      record.background, name);
    case 2:
      return std::make_unique<Nemo>(record.x, record.y, record.art, record.foreground,
                                    record.background, name);
    default:
      return std::make_unique<Player>(record.x, record.y, record.art, record.foreground,
                                      record.background, name);
  }
}

// Replaces whatever an earlier game left in the list (or the placeholders of the first game)
// with the new ship and the five opening enemies.
void LayOutOpening(std::unique_ptr<Player> ship) {
  DeleteObjects(g_objects);
  ship->timeStamp = 0;
  g_objects.push_back(ship.release());
  for (const Position& at : kOpeningEnemies) {
    auto enemy = std::make_unique<Enemy>();
    enemy->x = at.x;
    enemy->y = at.y;
    g_objects.push_back(enemy.release());
  }
}

void ShowInstructions() {
  ClearScreen();
  platform::KeepInView(28, 19, 51, 23);
  WriteKeyHint(30, 22, "[SPACE]", " to fire");
  WriteKeyHint(28, 23, "[ARROW KEYS]", " to move");
  MoveCursor(30, 20);
  DrawEmptyLoadingBar();
  FillLoadingBar();
  // Keys pressed while the bar filled must not act in the first frame.
  FlushInput();
}

}  // namespace

void GameState::Enter() {
  const Settings settings = ReadSettings();
  std::string callSign = settings.callSign;
  std::unique_ptr<Player> ship;
  int records = 0;
  // A random call sign is drawn after every record read, up to the chosen one, so a given
  // seed always names the pilot the same way.
  const auto onRecord = [&](int number, const ShipRecord& record) {
    records = number + 1;
    if (settings.randomCallSign) callSign = RandomCallSign();
    if (number != settings.shipIndex) return true;
    ship = BuildShip(settings.shipIndex, record, callSign);
    return false;
  };
  ReadShipFile(onRecord);
  // Where the file stops short (it could not be written, or not read back), the menu's own
  // ships take over from the record it stopped at, so the same ship and call sign come up.
  for (int number = records; !ship && number < static_cast<int>(BuiltInShips().size()); ++number) {
    onRecord(number, BuiltInShips()[static_cast<std::size_t>(number)]);
  }
  // An index that no record has flies a plain Player in the first ship's shape.
  if (!ship) ship = BuildShip(settings.shipIndex, BuiltInShips()[0], callSign);
  LayOutOpening(std::move(ship));
  ShowInstructions();
  // From here on a pad's buttons are the fire keys.
  platform::SetPadScreen(platform::PadScreen::Play);
}
