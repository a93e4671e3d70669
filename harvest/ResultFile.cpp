#include "harvest/ResultFile.h"

#include <cerrno>
#include <cstring>
#include <stdexcept>

#include "site/CodePage.h"
#include "site/TextOps.h"

namespace gleanory {
namespace {

// The column names in column order, as code page 932 bytes.
constexpr std::string_view kColumnNames[] = {
    "ID",
    // 質問内容
    "\x8E\xBF\x96\xE2\x93\xE0\x97\x65",
    // ベストアンサー
    "\x83\x78\x83\x58\x83\x67\x83\x41\x83\x93\x83\x54\x81\x5B",
    // 質問日時
    "\x8E\xBF\x96\xE2\x93\xFA\x8E\x9E",
    // ベストアンサー回答日時
    "\x83\x78\x83\x58\x83\x67\x83\x41\x83\x93\x83\x54\x81\x5B\x89\xF1\x93\x9A\x93\xFA\x8E\x9E",
    // 閲覧数
    "\x89\x7B\x97\x97\x90\x94",
    // 回答数
    "\x89\xF1\x93\x9A\x90\x94",
    // カテゴリ
    "\x83\x4A\x83\x65\x83\x53\x83\x8A",
    // 質問者ID
    "\x8E\xBF\x96\xE2\x8E\xD2ID",
    // ベストアンサー回答者ID
    "\x83\x78\x83\x58\x83\x67\x83\x41\x83\x93\x83\x54\x81\x5B\x89\xF1\x93\x9A\x8E\xD2ID",
    // 質問者プロフィールページ
    "\x8E\xBF\x96\xE2\x8E\xD2\x83\x76\x83\x8D\x83\x74\x83\x42\x81\x5B\x83\x8B\x83\x79\x81\x5B\x83"
    "\x57",
    // 回答者プロフィールページ
    "\x89\xF1\x93\x9A\x8E\xD2\x83\x76\x83\x8D\x83\x74\x83\x42\x81\x5B\x83\x8B\x83\x79\x81\x5B\x83"
    "\x57",
    // ページURL
    "\x83\x79\x81\x5B\x83\x57URL",
};

std::string QuotedColumnNames() {
  std::string header;
  for (const std::string_view name : kColumnNames) {
    if (!header.empty()) header += ',';
    header += '"';
    header += name;
    header += '"';
  }
  return header;
}

}  // namespace

const std::string kResultHeader = QuotedColumnNames();

std::string DecodeEntities(std::string_view text) {
  std::string result = ReplaceAllIgnoreCase(text, "&amp;", "&");
  result = ReplaceAllIgnoreCase(result, "&nbsp;", " ");
  result = ReplaceAllIgnoreCase(result, "&gt;", ">");
  result = ReplaceAllIgnoreCase(result, "&lt;", "<");
  result = ReplaceAllIgnoreCase(result, "&#39;", "'");
  return ReplaceAllIgnoreCase(result, "&quot;", "\x81\x68");  // RIGHT DOUBLE QUOTATION MARK
}

std::string FormatResultRecord(const QuestionRecord& record) {
  std::string line;
  for (const std::string& value : record) {
    line += '"';
    // A double quote inside a value is doubled, so that CSV readers keep it
    // inside its field. It is never the second byte of a double-byte
    // character, so the bytes can be scanned one by one.
    for (const char c : DecodeEntities(value)) {
      if (c == '"') line += '"';
      line += c;
    }
    line += "\",";
  }
  line += "\r\n";
  return line;
}

ResultFile::~ResultFile() {
  Close();
}

bool ResultFile::Open(const std::filesystem::path& path, ResultEncoding encoding) {
  Close();
  // Binary mode: the line ends are written as CR LF by this class.
  file_ = std::fopen(path.c_str(), "wb");
  path_ = path;
  encoding_ = encoding;
  return file_ != nullptr;
}

void ResultFile::WriteHeader() {
  if (encoding_ == ResultEncoding::kUtf8) WriteBytes("\xEF\xBB\xBF");  // byte-order mark
  std::string line = kResultHeader;
  line += "\r\n";
  WriteLine(line);
}

void ResultFile::AppendResultRecord(const QuestionRecord& record) {
  WriteLine(FormatResultRecord(record));
}

void ResultFile::WriteLine(std::string_view line) {
  if (encoding_ == ResultEncoding::kUtf8)
    WriteBytes(CarriedAnsiToUTF8(line));
  else
    WriteBytes(line);
}

bool ResultFile::Close() {
  if (file_ == nullptr) return true;
  const bool written = std::fclose(file_) == 0;
  file_ = nullptr;
  return written;
}

void ResultFile::WriteBytes(std::string_view bytes) {
  if (file_ == nullptr) return;
  if (std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size())
    throw std::runtime_error("cannot write the result file \"" + path_.string() +
                             "\": " + std::strerror(errno));
}

}  // namespace gleanory
