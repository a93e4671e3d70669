#pragma once

#include <array>
#include <filesystem>
#include <mutex>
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

// The result file of one run, written into a temporary file beside the
// chosen path ("<name>.XXXXXX.part") and put in place by Commit, so that a
// run that ends without a record can leave an existing file as it was. Each
// line goes to the system with its own write as soon as it is formed, so a
// reader (or a process that ends at once) finds every whole line written so
// far. Lines are formed in code page 932 and converted to UTF-8 as they are
// written when the file is UTF-8, so both encodings have the same header,
// quoting and line ends. A write that the system refuses (a full disk)
// throws std::runtime_error, so that a run never reports a file as written
// when it is not.
//
// The worker thread writes; Salvage may come from any other thread, which
// is why every operation holds the file's lock.
class ResultFile {
 public:
  ResultFile() = default;
  // Removes a temporary file that was neither committed nor salvaged.
  ~ResultFile();
  ResultFile(const ResultFile&) = delete;
  ResultFile& operator=(const ResultFile&) = delete;

  // Creates the temporary file beside `path`; false when it cannot be created.
  bool Open(const std::filesystem::path& path,
            ResultEncoding encoding = ResultEncoding::kCodePage932);
  ResultEncoding Encoding() const { return encoding_; }
  bool IsOpen() const;
  // Whether a record line has been written since Open.
  bool HasRecords() const;
  // The temporary file (empty when none is open).
  std::filesystem::path TemporaryPath() const;
  void WriteHeader();
  void AppendResultRecord(const QuestionRecord& record);
  // Puts the temporary file in place of the chosen path. Throws
  // std::runtime_error, naming the temporary file that keeps the lines, when
  // that fails.
  void Commit();
  // Removes the temporary file: the chosen path stays as it was.
  void Discard();
  // For a process that is about to end at once, from any thread: waits for
  // a line being written, then commits when a record has been written and
  // discards otherwise; nothing is written afterwards. Never throws.
  void Salvage() noexcept;

 private:
  void WriteBytes(std::string_view bytes);
  void WriteLine(std::string_view line);  // code page 932, converted as the file needs
  bool CloseFile();
  void RemoveTemporary() noexcept;

  mutable std::mutex mutex_;
  int fd_ = -1;
  bool records_ = false;
  ResultEncoding encoding_ = ResultEncoding::kCodePage932;
  std::filesystem::path path_;
  std::filesystem::path temporary_;
};

}  // namespace gleanory
