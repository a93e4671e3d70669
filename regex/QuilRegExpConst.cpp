#include "regex/QuilRegExpConst.h"

#include "regex/RECharUtil.h"

// A message without "%d" ignores number, and one without "%s" ignores text. Each placeholder is
// replaced at most once.
std::string REFormatMessage(std::string_view message, std::string_view text, int number) {
  // The number goes in first, so that a "%d" inside the text stays as it is.
  std::string result(message);
  if (const auto at = result.find("%d"); at != std::string::npos) {
    // For example, sRangeOverGroupNumber with number 12 gets "12" between the angle brackets.
    result.replace(at, 2, std::to_string(number));
  }
  if (const auto at = result.find("%s"); at != std::string::npos) result.replace(at, 2, text);
  return result;
}

std::string REToUtf8(std::u16string_view text) {
  std::string result;
  result.reserve(text.size());
  const char16_t* p = text.data();
  const char16_t* const end = p + text.size();
  while (p < end) {
    int units = 1;
    char32_t c = REReadCodePoint(p, end, units);
    // REReadCodePoint reports in units how many UTF-16 units it used, so the loop always moves
    // forward by at least one.
    p += units;
    // U+FFFD then takes the three-byte branch.
    if (REIsSurrogate(c)) c = 0xFFFD;  // a half of a pair standing alone
    if (c < 0x80) {
      result.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
      // Two bytes for U+0080 to U+07FF. For example, U+00E9 gives 0xC3 0xA9.
      result.push_back(static_cast<char>(0xC0 | (c >> 6)));
      result.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
      result.push_back(static_cast<char>(0xE0 | (c >> 12)));
      result.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
      result.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
      // Four bytes for code points above U+FFFF. For example, U+1F600 gives 0xF0 0x9F 0x98 0x80.
      result.push_back(static_cast<char>(0xF0 | (c >> 18)));
      result.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
      result.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
      result.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
  }
  return result;
}
