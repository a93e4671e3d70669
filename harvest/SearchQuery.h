#pragma once

#include <chrono>
#include <string>
#include <string_view>

#include "harvest/ResultFile.h"

namespace gleanory {

// The conditions of one run, handed from the front end to the worker.
// Every text is a code page 932 byte string; the keyword carries the
// characters that code page 932 does not hold exactly (UTF8ToCarriedAnsi),
// so that it reaches the search address as the user gave it.
struct SearchConditions {
  std::string Keyword;
  bool MatchAll = true;  // AND (true) or OR (false)
  int SortChoice = 0;    // 0..10; negative counts as 0
  int TimeRange = 1;     // 1 any, 2 24 hours, 3 3 days, 4 7 days, 5 BeginDate..EndDate
  std::chrono::year_month_day BeginDate{};
  std::chrono::year_month_day EndDate{};
  std::string CategoryList = "-1";  // "p,p,...," tree positions, or "-1" for no category
  std::string OutputPath;
  ResultEncoding OutputEncoding = ResultEncoding::kCodePage932;
};

// The site's value after "&sort=" for each sort choice 0..10.
extern const char* const SortValues[11];

// Escapes UTF-8 bytes for the query: A-Z a-z 0-9 and ! $ ' ( ) * - . @ _ stay,
// a space becomes "+", every other byte "%XX" (upper-case hex).
std::string EncodeForQuery(std::string_view utf8);

// The query shared by every category of a run.
std::string BuildSearchQuery(const SearchConditions& conditions);

// "&dnum=" and the category code, trimmed; "&dnum=" alone for no category.
std::string CategoryQueryPart(std::string_view categoryCode);

// "https://" + host + "/search?" + categoryQuery.
std::string SearchAddress(std::string_view mainHost, std::string_view categoryQuery);

}  // namespace gleanory
