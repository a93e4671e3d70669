#include "site/Markup.h"

#include "site/TextOps.h"

namespace gleanory {

std::string StripTags(std::string_view text) {
  std::string result;
  result.reserve(text.size());
  std::size_t position = 0;  // 0-based, always at a character start
  while (position < text.size()) {
    const std::string_view rest = text.substr(position);
    const std::size_t open = Find(rest, "<");
    if (open == 0) break;
    // ">" is never the second byte of a double-byte character, so the first
    // one after the "<" ends the tag. Without one, no later "<" can begin a
    // tag either.
    const std::size_t close = rest.find('>', open);
    if (close == std::string_view::npos) break;
    result.append(rest.substr(0, open - 1));
    position += close + 1;
  }
  result.append(text.substr(position));
  return result;
}

void SplitText(std::string_view text, std::string_view delimiter, std::vector<std::string>& list) {
  std::size_t start = 0;  // 0-based start of the rest
  while (start < text.size()) {
    const std::string_view rest = text.substr(start);
    const std::size_t found = Find(rest, delimiter);
    if (found == 0) {
      list.emplace_back(rest);
      return;
    }
    if (found > 1) list.emplace_back(rest.substr(0, found - 1));
    start += found - 1 + delimiter.size();
  }
}

}  // namespace gleanory
