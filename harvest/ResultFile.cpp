/*
 * Writes one run's CSV result. Each record is decoded and quoted into a code page 932 line, then
 * written through a raw descriptor into a temporary file with a unique name. Commit renames that
 * file over the chosen path, and Discard removes it; Salvage commits only when a record exists and
 * removes the file otherwise. Open must come before any write, and WriteHeader before the records.
 * The mutex guards the descriptor, the record flag and both paths.
 */
#include "harvest/ResultFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <random>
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

// Attempts at a free temporary name before Open gives up.
constexpr int kNameAttempts = 100;

// "<name>.XXXXXX.part" beside `path`, the X a random letter or digit each.
std::filesystem::path TemporaryName(const std::filesystem::path& path, std::mt19937& random) {
  static constexpr std::string_view kLetters = "abcdefghijklmnopqrstuvwxyz0123456789";
  std::uniform_int_distribution<std::size_t> pick(0, kLetters.size() - 1);
  std::string suffix = ".";
  // Thirty-six symbols in six places give 2,176,782,336 names, so Open's hundred attempts seldom
  // run out.
  for (int i = 0; i < 6; ++i) suffix += kLetters[pick(random)];
  suffix += ".part";
  std::filesystem::path name = path;
  // The suffix is appended rather than replacing the extension, so "out.csv" becomes
  // "out.csv.abc123.part".
  name += suffix;
  return name;
}

std::string QuotedColumnNames() {
  std::string header;
  for (const std::string_view name : kColumnNames) {
    // The comma goes only between names, so the header has no trailing comma, unlike record lines.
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
  // "&amp;" goes first, so "&amp;lt;" becomes "&lt;" and then "<" in the later step.
  std::string result = ReplaceAllIgnoreCase(text, "&amp;", "&");
  result = ReplaceAllIgnoreCase(result, "&nbsp;", " ");
  result = ReplaceAllIgnoreCase(result, "&gt;", ">");
  result = ReplaceAllIgnoreCase(result, "&lt;", "<");
  result = ReplaceAllIgnoreCase(result, "&#39;", "'");
  return ReplaceAllIgnoreCase(result, "&quot;", "\x81\x68");  // RIGHT DOUBLE QUOTATION MARK
}

std::string FormatResultRecord(const QuestionRecord& record) {
  std::string line;
  // Every value, the last included, is followed by a comma. Each line therefore holds thirteen
  // quoted fields and a trailing comma before CR LF.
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
  Discard();
}

bool ResultFile::Open(const std::filesystem::path& path, ResultEncoding encoding) {
  const std::lock_guard lock(mutex_);
  // A file from an earlier Open is closed and its uncommitted temporary file deleted, so reopening
  // never leaves an old .part file behind.
  CloseFile();
  RemoveTemporary();
  path_ = path;
  encoding_ = encoding;
  records_ = false;
  std::random_device seed;
  std::mt19937 random(seed());
  // Only EEXIST leads to another name. Any other error, such as a missing folder, returns false at
  // once with fd_ still negative.
  for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
    std::filesystem::path candidate = TemporaryName(path, random);
    // Created new (never someone else's file), with the mode that the
    // user's umask gives a new file.
    fd_ = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd_ >= 0) {
      temporary_ = std::move(candidate);
      return true;
    }
    if (errno != EEXIST) return false;
  }
  return false;
}

bool ResultFile::IsOpen() const {
  const std::lock_guard lock(mutex_);
  return fd_ >= 0;
}

bool ResultFile::HasRecords() const {
  const std::lock_guard lock(mutex_);
  return records_;
}

std::filesystem::path ResultFile::TemporaryPath() const {
  const std::lock_guard lock(mutex_);
  return temporary_;
}

void ResultFile::WriteHeader() {
  const std::lock_guard lock(mutex_);
  // The mark goes through WriteBytes, which bypasses the conversion that WriteLine applies.
  if (encoding_ == ResultEncoding::kUtf8) WriteBytes("\xEF\xBB\xBF");  // byte-order mark
  std::string line = kResultHeader;
  line += "\r\n";
  WriteLine(line);
}

void ResultFile::AppendResultRecord(const QuestionRecord& record) {
  // The line is formatted before the lock is taken, so the lock covers only the write. records_ is
  // set only after the write returns, so a write that throws leaves it unchanged.
  const std::string line = FormatResultRecord(record);
  const std::lock_guard lock(mutex_);
  WriteLine(line);
  records_ = true;
}

void ResultFile::Commit() {
  const std::lock_guard lock(mutex_);
  if (temporary_.empty()) return;
  const std::string keptIn = "; the lines written are in \"" + temporary_.string() + "\"";
  if (!CloseFile()) {
    const std::string reason = std::strerror(errno);
    // The name is cleared before throwing, so the destructor's Discard keeps the file that the
    // message names as holding the lines.
    temporary_.clear();
    throw std::runtime_error("cannot write the end of the result file \"" + path_.string() +
                             "\": " + reason + keptIn);
  }
  // On POSIX, rename replaces an existing file at path_ in one step, so a reader finds either the
  // old file or the new one.
  if (std::rename(temporary_.c_str(), path_.c_str()) != 0) {
    const std::string reason = std::strerror(errno);
    temporary_.clear();
    throw std::runtime_error("cannot put the result file \"" + path_.string() +
                             "\" in place: " + reason + keptIn);
  }
  temporary_.clear();
}

void ResultFile::Discard() {
  const std::lock_guard lock(mutex_);
  CloseFile();
  RemoveTemporary();
}

void ResultFile::Salvage() noexcept {
  const std::lock_guard lock(mutex_);
  CloseFile();
  // Without a record the chosen path stays as it was, so a run that found nothing never replaces
  // an earlier file.
  if (!records_) {
    RemoveTemporary();
    return;
  }
  // A temporary file that cannot be put in place stays, with the lines.
  if (!temporary_.empty()) std::rename(temporary_.c_str(), path_.c_str());
  // The name is cleared whether or not the rename worked, so the destructor never deletes the
  // lines.
  temporary_.clear();
}

void ResultFile::WriteLine(std::string_view line) {
  if (encoding_ == ResultEncoding::kUtf8)
    WriteBytes(CarriedAnsiToUTF8(line));
  else
    WriteBytes(line);
}

bool ResultFile::CloseFile() {
  if (fd_ < 0) return true;
  const bool closed = ::close(fd_) == 0;
  fd_ = -1;
  return closed;
}

void ResultFile::RemoveTemporary() noexcept {
  if (temporary_.empty()) return;
  ::unlink(temporary_.c_str());
  temporary_.clear();
}

void ResultFile::WriteBytes(std::string_view bytes) {
  while (fd_ >= 0 && !bytes.empty()) {
    const ssize_t written = ::write(fd_, bytes.data(), bytes.size());
    // A write interrupted by a signal is retried, and a partial write loops on the bytes that
    // remain.
    if (written < 0 && errno == EINTR) continue;
    // A write that returns zero without an error is reported as ENOSPC, so the loop cannot spin.
    if (written <= 0)
      throw std::runtime_error("cannot write the result file \"" + path_.string() +
                               "\": " + std::strerror(written < 0 ? errno : ENOSPC));
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
}

}  // namespace gleanory
