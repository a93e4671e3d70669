/*
 * Checks that LoadLines reads a file and splits its bytes into lines at CR LF, lone CR or lone LF.
 * Each case writes raw bytes into a temporary folder and compares the lines that come back. The
 * cases also cover three rules: a final line end adds no empty line, nothing at or after a zero
 * byte is read, and other bytes pass through unchanged.
 */
#include "site/Download.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "TempDir.h"

namespace gleanory {
namespace {

// One file's bytes and the lines LoadLines must return for them; name labels the case.
struct LinesCase {
  const char* name;
  std::string bytes;
  std::vector<std::string> lines;
};

// Lets gtest print just the case name in failure messages instead of dumping the raw bytes.
void PrintTo(const LinesCase& linesCase, std::ostream* out) {
  *out << linesCase.name;
}

class LoadLinesTest : public ::testing::TestWithParam<LinesCase> {};

TEST_P(LoadLinesTest, SplitsAtEveryKindOfLineEnd) {
  test::TempDir dir;
  test::WriteFileBytes(dir / "page", GetParam().bytes);
  EXPECT_EQ(LoadLines(dir / "page"), GetParam().lines);
}

using namespace std::string_literals;

// "\n\r" gives an empty line because LF then CR counts as two line ends, unlike CR LF. The
// zero-byte cases use the s suffix so the string keeps its bytes past the zero.
const LinesCase kCases[] = {
    {"CrLf", "one\r\ntwo\r\n", {"one", "two"}},
    {"LoneCr", "one\rtwo\r", {"one", "two"}},
    {"LoneLf", "one\ntwo\n", {"one", "two"}},
    {"Mixed", "a\r\nb\rc\nd", {"a", "b", "c", "d"}},
    {"LfCrGivesAnEmptyLine", "one\n\rtwo", {"one", "", "two"}},
    {"EmptyLines", "\r\n\r\nx\n\n", {"", "", "x", ""}},
    {"NoFinalLineEnd", "one\r\ntwo", {"one", "two"}},
    {"NothingAfterAZeroByte", "one\r\ntw\0o\r\nthree"s, {"one", "tw"}},
    {"ZeroByteFirst", "\0one\r\n"s, {}},
    {"ZeroByteRightAfterALineEnd", "one\r\n\0two"s, {"one"}},
    {"Empty", "", {}},
    {"OnlyALineEnd", "\r\n", {""}},
    {"BytesKept", "\xe7\x8c\xab\t \x82\xa0\r\n", {"\xe7\x8c\xab\t \x82\xa0"}},
};

// Each instance is named after its case, so the names must stay valid, unique gtest identifiers.
INSTANTIATE_TEST_SUITE_P(Files, LoadLinesTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A missing file gives an empty list rather than an error.
TEST(LoadLinesMissingFileTest, GivesNoLines) {
  test::TempDir dir;
  EXPECT_TRUE(LoadLines(dir / "absent").empty());
}

}  // namespace
}  // namespace gleanory
