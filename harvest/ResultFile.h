#pragma once

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

namespace gleanory {

// The thirteen values of one result line in column order (code page 932;
// for a UTF-8 file, carried code page 932 text, see UTF8ToCarriedAnsi).
using QuestionRecord = std::array<std::string, 13>;

// How the result file is written: code page 932 without a byte-order mark
// (what the window writes), or UTF-8 with one, which holds every character
// of the page; spreadsheet programs recognise UTF-8 by the mark.
enum class ResultEncoding { kCodePage932, kUtf8 };

// The header line (code page 932, without its line end).
extern const std::string kResultHeader;

// Decodes &amp; &nbsp; &gt; &lt; &#39; &quot; (in that order, any letter
// case); &quot; becomes the full-width mark U+201D.
std::string DecodeEntities(std::string_view text);

// The bytes of one record line: each value decoded, with ASCII double quotes
// doubled, between double quotes and followed by a comma; then CR LF.
std::string FormatResultRecord(const QuestionRecord& record);

// The result file of one run: created (or emptied) on Open, written with
// CR LF line ends, in code page 932 or UTF-8. Lines are formed in code page
// 932 either way and converted to UTF-8 as they are written, so both
// encodings have the same header, quoting and line ends. A write that the system refuses
// (a full disk) throws std::runtime_error, so that a run never reports a
// file as written when it is not.
class ResultFile {
 public:
  ResultFile() = default;
  ~ResultFile();
  ResultFile(const ResultFile&) = delete;
  ResultFile& operator=(const ResultFile&) = delete;

  // False when the file cannot be created.
  bool Open(const std::filesystem::path& path,
            ResultEncoding encoding = ResultEncoding::kCodePage932);
  ResultEncoding Encoding() const { return encoding_; }
  bool IsOpen() const { return file_ != nullptr; }
  void WriteHeader();
  void AppendResultRecord(const QuestionRecord& record);
  // False when the last buffered bytes could not be written.
  bool Close();

 private:
  void WriteBytes(std::string_view bytes);
  void WriteLine(std::string_view line);  // code page 932, converted as the file needs
  std::FILE* file_ = nullptr;
  ResultEncoding encoding_ = ResultEncoding::kCodePage932;
  std::filesystem::path path_;
};

}  // namespace gleanory
