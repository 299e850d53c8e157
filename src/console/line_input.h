// Reads of typed lines and numbers from the console's standard input that always leave the
// stream usable for the next prompt.
#pragma once

#include <istream>
#include <string>

// Up to the line end, keeping at most 99 characters; the rest of a longer line is discarded.
std::string ReadInputLine(std::istream& in);
// A decimal integer by formatted extraction (leading white space, line ends included, is
// skipped); 0 when what was typed is not a number, the largest or smallest int when it is
// beyond the range; the stream's state is cleared. The rest of the line stays for the caller.
int ReadInputNumber(std::istream& in);
// Discards the input up to and including the next line end, waiting for one if needed.
void DiscardInputLine(std::istream& in);
