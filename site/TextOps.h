#pragma once

// Text operations on code page 932 byte strings shared by every reader of
// the site's pages. Positions are 1-based byte positions.

#include <cstddef>
#include <string>
#include <string_view>

namespace gleanory {

// True for a byte that starts a double-byte character (0x81-0x9F, 0xE0-0xFC).
bool IsLeadByte(unsigned char byte);

// Removes leading and trailing bytes whose code is 32 or less.
std::string Trim(std::string_view text);

// 1-based position of the first occurrence of `piece` in `text`, bytes
// compared exactly and never starting inside a double-byte character;
// 0 when absent or when `piece` is empty.
std::size_t Find(std::string_view text, std::string_view piece);

// Replaces every occurrence of `from` without regard to ASCII letter case;
// an occurrence never starts inside, nor ends inside, a double-byte character.
std::string ReplaceAllIgnoreCase(std::string_view text, std::string_view from, std::string_view to);

}  // namespace gleanory
