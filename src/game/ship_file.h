// The ship file: the three selectable ships as the menu writes them and the game reads them.
#pragma once

#include <array>
#include <functional>
#include <string>

struct ShipRecord {
  std::string art;
  int x = 0;
  int y = 0;
  int foreground = 0;
  int background = 0;
  std::string name;
};

// The start positions a ship file may give: a console's coordinates, 16-bit signed. A
// hand-made file's position beyond them is held to them, so a ship's moves from there (its
// position plus a step, its centre, its shots' positions) stay within an int.
inline constexpr int kShipCoordinateLimit = 32767;

// The menu's built-in ships in index order: Valkyrie, Falcon, Nemo.
const std::array<ShipRecord, 3>& BuiltInShips();
// Menu arrival: rewrites ships1.txt with `selection` and the built-in ships; when that
// fails the old file stays (the game start falls back on the built-in ships).
void WriteShipFile(int selection);
// Game start: reads ships1.txt record by record, calling `onRecord(number, record)` after
// each (its position held to kShipCoordinateLimit); reading stops when it returns false, at the end of the file or at the first
// malformed record. False when the file could not be read (missing, not a regular file).
bool ReadShipFile(const std::function<bool(int, const ShipRecord&)>& onRecord);
