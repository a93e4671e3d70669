#include "site/TextOps.h"

namespace gleanory {
namespace {

bool IsTrailByte(unsigned char byte) {
  return (byte >= 0x40 && byte <= 0x7E) || (byte >= 0x80 && byte <= 0xFC);
}

// Length in bytes of the character that starts at `index`: 2 for a lead
// byte followed by a valid trail byte, else 1 (a stray lead byte stands
// alone, so that the ASCII marks after it can still be found).
std::size_t CharLength(std::string_view text, std::size_t index) {
  if (IsLeadByte(static_cast<unsigned char>(text[index])) && index + 1 < text.size() &&
      IsTrailByte(static_cast<unsigned char>(text[index + 1])))
    return 2;
  return 1;
}

char FoldAscii(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// True when `piece` occurs at the character start `index` of `text`,
// compared character by character: single-byte characters without regard
// to ASCII letter case, double-byte characters exactly.
bool MatchesIgnoreCaseAt(std::string_view text, std::size_t index, std::string_view piece) {
  std::size_t i = index;
  std::size_t j = 0;
  while (j < piece.size()) {
    if (i >= text.size()) return false;
    const std::size_t textLength = CharLength(text, i);
    const std::size_t pieceLength = CharLength(piece, j);
    if (textLength != pieceLength) return false;
    if (pieceLength == 1) {
      if (FoldAscii(text[i]) != FoldAscii(piece[j])) return false;
    } else if (text.substr(i, 2) != piece.substr(j, 2)) {
      return false;
    }
    i += textLength;
    j += pieceLength;
  }
  return true;
}

}  // namespace

bool IsLeadByte(unsigned char byte) {
  return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

std::string Trim(std::string_view text) {
  std::size_t begin = 0;
  std::size_t end = text.size();
  while (begin < end && static_cast<unsigned char>(text[begin]) <= 32) ++begin;
  while (end > begin && static_cast<unsigned char>(text[end - 1]) <= 32) --end;
  return std::string(text.substr(begin, end - begin));
}

std::size_t Find(std::string_view text, std::string_view piece) {
  if (piece.empty() || piece.size() > text.size()) return 0;
  const std::size_t last = text.size() - piece.size();
  for (std::size_t i = 0; i <= last; i += CharLength(text, i)) {
    if (text.compare(i, piece.size(), piece) == 0) return i + 1;
  }
  return 0;
}

std::string ReplaceAllIgnoreCase(std::string_view text, std::string_view from,
                                 std::string_view to) {
  if (from.empty()) return std::string(text);
  std::string result;
  result.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    if (MatchesIgnoreCaseAt(text, i, from)) {
      result.append(to);
      i += from.size();
    } else {
      const std::size_t length = CharLength(text, i);
      result.append(text.substr(i, length));
      i += length;
    }
  }
  return result;
}

}  // namespace gleanory
