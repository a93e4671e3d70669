#include "harvest/SearchQuery.h"

#include <cstdio>
#include <iterator>

#include "site/CodePage.h"
#include "site/TextOps.h"

namespace gleanory {
namespace {

// The bytes that reach the query unescaped. Every byte from 0x80 up, such as the bytes of a
// multi-byte UTF-8 character, fails both tests and is escaped.
bool KeptAsIs(unsigned char byte) {
  if ((byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') || (byte >= '0' && byte <= '9'))
    return true;
  switch (byte) {
    case '!':
    case '$':
    case '\'':
    case '(':
    case ')':
    case '*':
    case '-':
    case '.':
    case '@':
    case '_':
      return true;
    default:
      return false;
  }
}

const char* SortValue(int sortChoice) {
  constexpr int kCount = static_cast<int>(std::size(SortValues));
  // No choice (-1) means the first entry; so does a value past the list.
  return SortValues[(sortChoice >= 0 && sortChoice < kCount) ? sortChoice : 0];
}

// The date as "yyyy/MM/dd", as the site's date range fields take it apart.
std::string FormatDate(const std::chrono::year_month_day& date) {
  // Sixteen bytes hold the ten characters of "yyyy/MM/dd" and the terminating null.
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%04d/%02u/%02u", static_cast<int>(date.year()),
                static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()));
  return buffer;
}

std::string DateRangePart(const std::chrono::year_month_day& begin,
                          const std::chrono::year_month_day& end) {
  const std::string from = FormatDate(begin);
  const std::string to = FormatDate(end);
  // Cuts the formatted text at fixed offsets: the year is bytes 0 to 3, the month bytes 5 and 6,
  // the day bytes 8 and 9. Each of the six fields keeps its leading zeros.
  return "&dfrom_y=" + from.substr(0, 4) + "&dfrom_m=" + from.substr(5, 2) +
         "&dfrom_d=" + from.substr(8, 2) + "&dto_y=" + to.substr(0, 4) +
         "&dto_m=" + to.substr(5, 2) + "&dto_d=" + to.substr(8, 2);
}

std::string TimeRangePart(const SearchConditions& conditions) {
  // TimeRange 2 to 5 becomes "dflg=" followed by the value less one. Only 5 adds the explicit date
  // range. TimeRange 1 and any value outside 1 to 5 send "dflg=" with nothing after it.
  switch (conditions.TimeRange) {
    case 2:
      return "&dflg=1";
    case 3:
      return "&dflg=2";
    case 4:
      return "&dflg=3";
    case 5:
      return "&dflg=4" + DateRangePart(conditions.BeginDate, conditions.EndDate);
    default:
      return "&dflg=";
  }
}

}  // namespace

// Indexed by SearchConditions::SortChoice through SortValue, which turns any index outside 0 to 10
// into entry 0.
const char* const SortValues[11] = {"0", "20", "21", "16", "17", "4", "5", "6", "7", "8", "9"};

std::string EncodeForQuery(std::string_view utf8) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string result;
  // No byte grows into more than three, so one reservation covers the worst case.
  result.reserve(utf8.size() * 3);
  for (const char c : utf8) {
    const auto byte = static_cast<unsigned char>(c);
    if (KeptAsIs(byte)) {
      result.push_back(c);
    } else if (byte == ' ') {
      result.push_back('+');
    } else {
      result.push_back('%');
      // High nibble first: '/' (0x2F) becomes "%2F", and a space never gets here because it became
      // '+' above.
      result.push_back(kHex[byte >> 4]);
      result.push_back(kHex[byte & 0x0F]);
    }
  }
  return result;
}

std::string BuildSearchQuery(const SearchConditions& conditions) {
  // The keyword is trimmed while it is still code page 932 text. The carried characters are then
  // turned back into UTF-8, and only then are the bytes escaped.
  std::string query = "p=" + EncodeForQuery(CarriedAnsiToUTF8(Trim(conditions.Keyword)));
  query += conditions.MatchAll ? "&vaop=a" : "&vaop=o";
  query += "&sort=";
  query += SortValue(conditions.SortChoice);
  query += TimeRangePart(conditions);
  // A fixed tail that is the same for every run.
  query += "&noct=0&search=all&flg=3";
  return query;
}

std::string CategoryQueryPart(std::string_view categoryCode) {
  const std::string code = Trim(categoryCode);
  return code == "-1" ? std::string("&dnum=") : "&dnum=" + code;  // "-1": no category
}

// Neither part is checked or escaped here. The query must already be escaped, as BuildSearchQuery
// and CategoryQueryPart leave it.
std::string SearchAddress(std::string_view mainHost, std::string_view categoryQuery) {
  std::string address = "https://";
  address += mainHost;
  address += "/search?";
  address += categoryQuery;
  return address;
}

}  // namespace gleanory
