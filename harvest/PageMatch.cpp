/*
 * Runs one pattern over a page's UTF-16 text and converts each whole match to code page 932.
 * WholeMatch is WholeMatches with a limit of one.
 */
#include "harvest/PageMatch.h"

#include "regex/QuilRegExpW.h"
#include "site/CodePage.h"

namespace gleanory {

std::vector<std::string> WholeMatches(std::u16string_view pattern, const std::u16string& pageText,
                                      std::size_t limit) {
  std::vector<std::string> matches;
  if (limit == 0) return matches;
  TQuilRegExp expression;
  expression.SetExpression(std::u16string(pattern));
  expression.SetOptions(0, true);
  bool found = expression.Exec(pageText);
  while (found) {
    matches.push_back(UTF16ToAnsi(expression.Groups().GetItems(0).GetStrings()));
    // The limit is checked after each push, so a limit of 1 stops after the first match without
    // calling ExecNext again.
    if (matches.size() >= limit) break;
    found = expression.ExecNext();
  }
  return matches;
}

std::string WholeMatch(std::u16string_view pattern, const std::u16string& pageText) {
  auto matches = WholeMatches(pattern, pageText, 1);
  return matches.empty() ? std::string() : std::move(matches.front());
}

}  // namespace gleanory
