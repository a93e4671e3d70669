#pragma once

// Conversions between UTF-8 page text, the code page 932 working text and
// the UTF-16 text of the pattern engine.

#include <string>
#include <string_view>

namespace gleanory {

// UTF-8 (malformed sequences become U+FFFD) to code page 932. A base
// character followed by a combining mark is composed first; a character
// that code page 932 lacks becomes its look-alike or a single "?".
// `codePage` 0 stands for code page 932, the only one used.
std::string UTF8ToAnsi(std::string_view text, int codePage = 0);

// Strict UTF-8 (one- to three-byte forms only) to code page 932: any
// malformed or cut-off form gives the empty text. No composition.
std::string StrictUTF8ToAnsi(std::string_view text);

// Code page 932 to UTF-8.
std::string AnsiToUTF8(std::string_view text);

// UTF-8 (malformed sequences become U+FFFD) to code page 932 text that
// carries every character: a character that code page 932 does not hold
// exactly (an emoji, U+301C, which code page 932 only has a look-alike
// for, ...) becomes a carrier sequence of four characters of the code
// page's user-defined area (U+E000 and three 7-bit digits from U+E080),
// and so do the characters of that carrier range themselves. The carried
// text goes through every code page 932 operation unchanged (no carrier
// byte is ASCII) and CarriedAnsiToUTF8 gives the original back. No
// composition.
std::string UTF8ToCarriedAnsi(std::string_view text);

// Code page 932 to UTF-8, turning carrier sequences back into their characters.
std::string CarriedAnsiToUTF8(std::string_view text);

// Code page 932 to UTF-16 and back, for the pattern engine's callers.
std::u16string AnsiToUTF16(std::string_view text);
std::string UTF16ToAnsi(std::u16string_view text);

}  // namespace gleanory
