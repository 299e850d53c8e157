// Line and number reads with recovery from the stream's failed state.
#include "console/line_input.h"

#include <limits>

namespace {

// A line buffer of 100 characters: 99 and the terminator.
constexpr std::streamsize kLineBuffer = 100;

}  // namespace

std::string ReadInputLine(std::istream& in) {
  char buffer[kLineBuffer] = {};
  in.getline(buffer, kLineBuffer);
  if (in.fail() && !in.bad()) {
    // A line longer than the buffer stops the read and fails the stream; the stored
    // characters are kept and the rest of the line goes.
    in.clear();
    DiscardInputLine(in);
  }
  return buffer;
}

int ReadInputNumber(std::istream& in) {
  // A failed extraction stores 0 for what is not a number, and the largest or smallest int
  // for a number beyond the range.
  int value = 0;
  in >> value;
  if (in.fail() && !in.bad()) in.clear();
  return value;
}

void DiscardInputLine(std::istream& in) {
  in.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
}
