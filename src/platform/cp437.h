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

// What a typed character the code page has no byte for puts in the character queue: ASCII's
// substitute character. A letter is never dropped unseen, and a reader that cannot use it
// (a file name) refuses the line instead of taking it without the letter.
constexpr unsigned char kSubstituteByte = 0x1A;

// The byte a key that types `ch` puts in the character queue: its code-page-437 byte,
// kSubstituteByte for a character the code page lacks, -1 for a control character (C0, DEL
// or C1), which types nothing. Every backend's key translation uses it.
int TypedByteOf(char32_t ch);

// What a cell holding `ch` shows, safe to hand to a terminal or a page: NUL as a blank,
// control codes as their code-page-437 glyphs, C1 controls as '?', and surrogates or values
// beyond Unicode as U+FFFD.
char32_t Printable(char32_t ch);

}  // namespace platform
