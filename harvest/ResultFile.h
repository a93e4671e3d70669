#pragma once

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

namespace gleanory {

// The thirteen values of one result line in column order (code page 932).
using QuestionRecord = std::array<std::string, 13>;

// The header line (code page 932, without its line end).
extern const std::string kResultHeader;

// Decodes &amp; &nbsp; &gt; &lt; &#39; &quot; (in that order, any letter
// case); &quot; becomes the full-width mark U+201D.
std::string DecodeEntities(std::string_view text);

// The bytes of one record line: each value decoded, with ASCII double quotes
// doubled, between double quotes and followed by a comma; then CR LF.
std::string FormatResultRecord(const QuestionRecord& record);

// The result file of one run: created (or emptied) on Open, written with
// CR LF line ends and no byte-order mark. A write that the system refuses
// (a full disk) throws std::runtime_error, so that a run never reports a
// file as written when it is not.
class ResultFile {
 public:
  ResultFile() = default;
  ~ResultFile();
  ResultFile(const ResultFile&) = delete;
  ResultFile& operator=(const ResultFile&) = delete;

  bool Open(const std::filesystem::path& path);  // false when it cannot be created
  bool IsOpen() const { return file_ != nullptr; }
  void WriteHeader();
  void AppendResultRecord(const QuestionRecord& record);
  // False when the last buffered bytes could not be written.
  bool Close();

 private:
  void WriteBytes(std::string_view bytes);
  std::FILE* file_ = nullptr;
  std::filesystem::path path_;
};

}  // namespace gleanory
