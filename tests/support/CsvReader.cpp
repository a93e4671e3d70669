/*
 * Runs a Python helper script on a CSV file through a shell pipe and turns its output back into
 * rows of byte strings. The script prints one line per row with each field hex-encoded, so fields
 * holding commas, line breaks or any byte survive the trip; FromHex undoes that encoding.
 */
#include "CsvReader.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace gleanory::test {
namespace {

// Decodes two hex digits at a time, e.g. "4142" gives "AB"; a lone trailing digit is dropped.
std::string FromHex(const std::string& hex) {
  std::string bytes;
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
    bytes.push_back(static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16)));
  return bytes;
}

}  // namespace

std::vector<std::vector<std::string>> ReadCsvWithPython(const std::filesystem::path& path,
                                                        bool utf8) {
  const std::string script = std::string(GLEANORY_TEST_SUPPORT_DIR) + "/read_csv.py";
  const std::string command = std::string(GLEANORY_PYTHON) + " '" + script + "' '" + path.string() +
                              "'" + (utf8 ? " utf-8-sig" : "");
  std::FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) {
    ADD_FAILURE() << "cannot run " << command;
    return {};
  }
  std::string output;
  char buffer[4096];
  for (std::size_t count; (count = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
    output.append(buffer, count);
  // A nonzero exit status fails the test, but whatever output arrived is still parsed into rows.
  EXPECT_EQ(pclose(pipe), 0) << "the csv module could not read " << path;

  // One row a line, its fields in hexadecimal separated by commas.
  std::vector<std::vector<std::string>> rows;
  std::size_t lineStart = 0;
  // Only text ended by '\n' forms a row, so empty output yields no rows and a line without commas
  // yields one field.
  for (std::size_t end; (end = output.find('\n', lineStart)) != std::string::npos;
       lineStart = end + 1) {
    const std::string line = output.substr(lineStart, end - lineStart);
    std::vector<std::string> fields;
    std::size_t fieldStart = 0;
    for (std::size_t comma; (comma = line.find(',', fieldStart)) != std::string::npos;
         fieldStart = comma + 1)
      fields.push_back(FromHex(line.substr(fieldStart, comma - fieldStart)));
    fields.push_back(FromHex(line.substr(fieldStart)));
    rows.push_back(fields);
  }
  return rows;
}

}  // namespace gleanory::test
