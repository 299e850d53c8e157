// Code page 437: the byte-to-Unicode table of the console's narrow output.
#pragma once

#include <array>
#include <cstdint>

namespace platform {

// The table behind Cp437ToUnicode, indexed by byte.
extern const std::array<char16_t, 256> kCp437Unicode;

// The Unicode character that code-page-437 byte `b` shows on the console, including the
// glyphs of the control range 0x01-0x1F and 0x7F; byte 0 maps to U+0000. Inline: narrow
// console output converts every byte it stores.
inline char32_t Cp437ToUnicode(unsigned char b) { return kCp437Unicode[b]; }

// The code-page-437 byte for `ch`, or -1 when the code page has none.
int UnicodeToCp437(char32_t ch);

// What a cell holding `ch` shows, safe to hand to a terminal or a page: NUL as a blank,
// control codes as their code-page-437 glyphs, C1 controls as '?', and surrogates or values
// beyond Unicode as U+FFFD.
char32_t Printable(char32_t ch);

}  // namespace platform
