// The engine's error messages: formatting, the position text and the
// raise helpers.

#include "regex/REErrors.h"

#include <algorithm>

#include "regex/RECharUtil.h"

// Only the first "%d" and the first "%s" are filled. A message without one of them drops that
// argument, as sRangeOverGroupNumber does with its text, since it has no "%s".
std::string REFormatMessage(const TREMessage& message, std::string_view text, int number) {
  // The number goes in first, so that a "%d" inside the text stays as it is.
  std::string result(message.Text);
  if (const auto at = result.find("%d"); at != std::string::npos) {
    result.replace(at, 2, std::to_string(number));
  }
  if (const auto at = result.find("%s"); at != std::string::npos) result.replace(at, 2, text);
  return result;
}

// Each code point gives one to four bytes, so the reserved size of one byte per code unit is only
// a starting size. Example: U+00E9 gives 0xC0|(0xE9>>6) = 0xC3, then 0x80|(0xE9&0x3F) = 0xA9.
std::string REToUtf8(std::u16string_view text) {
  std::string result;
  result.reserve(text.size());
  const char16_t* p = text.data();
  const char16_t* const end = p + text.size();
  while (p < end) {
    int units = 1;
    char32_t c = REReadCodePoint(p, end, units);
    p += units;
    if (REIsSurrogate(c)) c = 0xFFFD;  // a half of a pair standing alone
    if (c < 0x80) {
      result.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
      result.push_back(static_cast<char>(0xC0 | (c >> 6)));
      result.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
      result.push_back(static_cast<char>(0xE0 | (c >> 12)));
      result.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
      result.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
      // Code points from U+10000 up take four bytes: U+1F600 gives F0 9F 98 80.
      result.push_back(static_cast<char>(0xF0 | (c >> 18)));
      result.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
      result.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
      result.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
  }
  return result;
}

std::string REPositionText(const std::u16string& pattern, int errorPos) {
  // The mark goes after the code unit at errorPos. In "a(b", errorPos 1 gives cut 2 and "a( <--
  // b"; errorPos -1 gives " <-- a(b"; a position past the end puts the mark at the end.
  const int cut = std::clamp(errorPos + 1, 0, static_cast<int>(pattern.size()));
  const std::u16string_view whole(pattern);
  return REToUtf8(whole.substr(0, cut)) + " <-- " + REToUtf8(whole.substr(cut));
}

void RERaiseCompileError(const std::u16string& pattern, const TREMessage& message, int tokenStart,
                         int errorPos) {
  const int cut = std::clamp(errorPos + 1, 0, static_cast<int>(pattern.size()));
  std::string token;
  // With tokenStart at or past cut the token is empty and "%s" is filled with nothing. In "a(?x",
  // tokenStart 1 and errorPos 2 give "(?...".
  if (tokenStart < cut)
    token = REToUtf8(std::u16string_view(pattern).substr(tokenStart, cut - tokenStart)) + "...";
  throw EQuilRegExpCompile(
      REFormatMessage(message, token) + "; " + REPositionText(pattern, errorPos), message.Kind,
      errorPos);
}

void RERaiseAt(const std::u16string& pattern, const TREMessage& message, std::u16string_view text,
               int number, int errorPos) {
  throw EQuilRegExpCompile(
      REFormatMessage(message, REToUtf8(text), number) + "; " + REPositionText(pattern, errorPos),
      message.Kind, errorPos);
}

// Runtime errors carry no pattern position, so Position() gives -1.
void RERaiseRuntime(const TREMessage& message, std::string_view text, int number) {
  throw EQuilRegExpRuntime(REFormatMessage(message, text, number), message.Kind);
}
