#include "regex/QuilRegExpConst.h"

#include <unicode/unistr.h>

std::string REFormatMessage(std::string_view message, std::string_view text, int number) {
  // The number goes in first, so that a "%d" inside the text stays as it is.
  std::string result(message);
  if (const auto at = result.find("%d"); at != std::string::npos) {
    result.replace(at, 2, std::to_string(number));
  }
  if (const auto at = result.find("%s"); at != std::string::npos) result.replace(at, 2, text);
  return result;
}

std::string REToUtf8(std::u16string_view text) {
  std::string result;
  icu::UnicodeString(text.data(), static_cast<int32_t>(text.size())).toUTF8String(result);
  return result;
}
