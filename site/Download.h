#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace gleanory {

// The browser identity sent with every request.
extern const char kUserAgent[];
// The four extra request header lines, each ended by CR LF (144 bytes).
extern const char kRequestHeaderBlock[];

struct DownloadOptions {
  std::string caFile;                        // extra CA bundle; empty: system store only
  long connectTimeoutSeconds = 30;           // giving up on connecting
  long stallSeconds = 60;                    // abort when under 1 byte/s for this long
  long maxRedirects = 10;                    // redirects followed at most
  std::uint64_t maxBodyBytes = 64ull << 20;  // larger bodies are abandoned
  // When given, the transfer is abandoned (as a failed one) soon after this
  // becomes true: it is looked at with every piece and about once a second.
  const std::atomic<bool>* stop = nullptr;
};

// Downloads pages one after another, as DownloadToFile does, over kept-alive
// connections: the connections (and their TLS sessions) that one download
// opens stay open for the next downloads to the same host, so a run pays for
// a connection once instead of once per page. A connection that the server
// has closed in between is replaced transparently. One object per thread.
class PageDownloader {
 public:
  explicit PageDownloader(DownloadOptions options = {});
  ~PageDownloader();
  PageDownloader(const PageDownloader&) = delete;
  PageDownloader& operator=(const PageDownloader&) = delete;

  // Same outcome as DownloadToFile(url, path, options).
  bool Download(const std::string& url, const std::filesystem::path& path);

 private:
  struct Client;
  DownloadOptions options_;
  std::unique_ptr<Client> client_;  // made on the first download
};

// GETs `url` over a direct connection (no proxy, nothing cached) and stores
// the response body in `path`, whatever the status. The body is written in
// pieces of at most 300 bytes; a piece containing a zero byte is written
// only up to it. The target file is removed before the request, so a failed
// download never leaves an earlier page behind; a body over the size cap is
// abandoned and its file removed, as is the part of a body whose transfer
// broke off. Returns true when the transfer completed at the transport level
// (any HTTP status), false otherwise. A target file that cannot be created or
// written does not stop the transfer: nothing is stored, and the result is
// still the transfer's own. Opens its own connection and closes it again.
bool DownloadToFile(const std::string& url, const std::filesystem::path& path,
                    const DownloadOptions& options = {});

// Reads a downloaded page back as lines: a line ends at CR LF, a lone CR or
// a lone LF (dropped); a final line without an end is still a line; nothing
// after a zero byte is read. A missing file gives no lines.
std::vector<std::string> LoadLines(const std::filesystem::path& path);

}  // namespace gleanory
