// The ship file ships1.txt: the menu's three ships, written on every visit of the menu and
// read record by record when a game starts.
#include "game/ship_file.h"

#include <algorithm>
#include <limits>
#include <sstream>

#include "platform/whole_file.h"

namespace {

constexpr const char* kShipFileName = "ships1.txt";
// Far more than the three records ever need.
constexpr std::size_t kShipFileLimit = 64 * 1024;

// Room for 29 characters of art and the terminator.
constexpr std::streamsize kArtBuffer = 30;

void SkipLine(std::istream& in) { in.ignore(std::numeric_limits<std::streamsize>::max(), '\n'); }

}  // namespace

const std::array<ShipRecord, 3>& BuiltInShips() {
  static const std::array<ShipRecord, 3> ships{{
      {" / \\\n |^| \n<[|]>", 10, 26, 10, 0, "Valkyrie"},
      {"  | |   \n / ^ \\ \n<[|_|]>", 30, 26, 12, 0, "Falcon"},
      {" / \\\n<[^]>", 50, 26, 11, 0, "Nemo"},
  }};
  return ships;
}

void WriteShipFile(int selection) {
  // LF line ends on every system, so the file reads back anywhere.
  std::ostringstream out;
  out << selection << '\n' << BuiltInShips().size() << '\n';
  for (const ShipRecord& ship : BuiltInShips()) {
    out << ship.art << '\t' << ship.x << '\t' << ship.y << '\t' << ship.foreground << '\t'
        << ship.background << '\t' << ship.name << '\n';
  }
  platform::ReplaceFile(kShipFileName, out.str());
}

bool ReadShipFile(const std::function<bool(int, const ShipRecord&)>& onRecord) {
  const platform::FileRead file = platform::ReadWholeFile(kShipFileName, kShipFileLimit);
  if (file.status != platform::FileRead::Read) return false;
  std::istringstream in(file.bytes);
  int header = 0;
  in >> header;  // the menu's selection
  SkipLine(in);
  in >> header;  // the record count
  // Every record read must succeed: a failed read ends the loop, so a malformed or
  // truncated file neither loops forever nor hands over a half-read record.
  for (int number = 0; in && !in.eof(); ++number) {
    // The end of the header line, or the tab, name and newline closing the previous record.
    SkipLine(in);
    char art[kArtBuffer] = {};
    ShipRecord record;
    if (!in.get(art, kArtBuffer, '\t')) break;
    if (!(in >> record.x >> record.y >> record.foreground >> record.background)) break;
    record.art = art;
    record.x = std::clamp(record.x, -kShipCoordinateLimit - 1, kShipCoordinateLimit);
    record.y = std::clamp(record.y, -kShipCoordinateLimit - 1, kShipCoordinateLimit);
    if (!onRecord(number, record)) break;
  }
  return true;
}
