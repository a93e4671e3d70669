#include "site/Download.h"

#include <curl/curl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <string_view>
#include <utility>

namespace gleanory {

const char kUserAgent[] =
    "Mozilla/5.0 (Windows NT 10.0; Win64; x64; rv:80.0) Gecko/20100101 Firefox/80.0";

const char kRequestHeaderBlock[] =
    "Accept: text/html,application/xhtml+xml,application/xml;q=0.9,*/*;q=0.8\r\n"
    "Accept-Language: ja-JP\r\n"
    "Connection: Keep-Alive\r\n"
    "Accept-Encoding: none\r\n";
static_assert(sizeof(kRequestHeaderBlock) - 1 == 144, "the request header block is 144 bytes");

namespace {

// The body is cut into pieces of this size, counted from its first byte.
constexpr std::size_t kPieceBytes = 300;

// Sets libcurl up once per process; thread-safe through the static's
// initialisation. Global state is left for the process's end to release.
bool CurlReady() {
  static const bool ready = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
  return ready;
}

struct EasyDeleter {
  void operator()(CURL* easy) const { curl_easy_cleanup(easy); }
};
struct ListDeleter {
  void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};
struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
using EasyHandle = std::unique_ptr<CURL, EasyDeleter>;
using HeaderList = std::unique_ptr<curl_slist, ListDeleter>;

// Removes a stored page; unlike std::filesystem::remove it never takes an
// (empty) folder of that name with it.
void RemovePage(const std::filesystem::path& path) {
  ::unlink(path.c_str());
}

// The lines of the header block as libcurl wants them: one entry each,
// without CR LF. Entries replace libcurl's own headers of the same name.
HeaderList RequestHeaders() {
  HeaderList list;
  std::string_view block = kRequestHeaderBlock;
  while (!block.empty()) {
    const auto end = block.find("\r\n");
    const std::string line(block.substr(0, end));
    curl_slist* grown = curl_slist_append(list.get(), line.c_str());
    if (grown == nullptr) return nullptr;
    list.release();
    list.reset(grown);
    block.remove_prefix(end + 2);
  }
  return list;
}

// Receives the body as libcurl delivers it and stores it piece by piece:
// each piece of 300 bytes is written up to, not including, its first zero
// byte. Pieces are counted over the whole body, so the file is the same
// however the data arrive.
class BodyFile {
 public:
  BodyFile(std::filesystem::path path, std::uint64_t maxBytes)
      : path_(std::move(path)), maxBytes_(maxBytes) {}

  // False when the body has grown past the cap: the transfer is abandoned.
  bool Take(const char* data, std::size_t size) {
    if (size > maxBytes_ - received_) return false;  // received_ never passes the cap
    while (size > 0) {
      const std::size_t inPiece = received_ % kPieceBytes;
      if (inPiece == 0) pieceCut_ = false;
      const std::size_t length = std::min(size, kPieceBytes - inPiece);
      if (!pieceCut_) {
        const void* zero = std::memchr(data, 0, length);
        Store(data, zero != nullptr ? static_cast<const char*>(zero) - data : length);
        pieceCut_ = zero != nullptr;
      }
      received_ += length;
      data += length;
      size -= length;
    }
    return true;
  }

  // Ends a complete body: an empty body still gives an (empty) file; a file
  // that could not be created or written completely is not left behind.
  void Finish() {
    Store(nullptr, 0);  // opens the file if no byte has come
    if (file_ != nullptr && std::fclose(file_.release()) != 0) failed_ = true;
    if (failed_) Discard();
  }

  // Ends an incomplete body: the partial file is removed.
  void Discard() {
    file_.reset();
    RemovePage(path_);
  }

 private:
  // Opens the file on the first call; after a failure the body goes nowhere.
  void Store(const char* data, std::size_t size) {
    if (failed_) return;
    if (file_ == nullptr) {
      file_.reset(std::fopen(path_.c_str(), "wb"));
      if (file_ == nullptr) {
        failed_ = true;
        return;
      }
    }
    if (size > 0 && std::fwrite(data, 1, size, file_.get()) != size) failed_ = true;
  }

  std::filesystem::path path_;
  std::uint64_t maxBytes_;
  std::uint64_t received_ = 0;
  bool pieceCut_ = false;  // the current piece has met its zero byte
  bool failed_ = false;    // the file could not be created or written
  std::unique_ptr<std::FILE, FileCloser> file_;
};

std::size_t ReceiveBody(char* data, std::size_t size, std::size_t count, void* target) {
  const std::size_t length = size * count;
  return static_cast<BodyFile*>(target)->Take(data, length) ? length : 0;
}

// libcurl's progress call: a non-zero answer abandons the transfer.
int CheckStop(void* stop, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  return static_cast<const std::atomic<bool>*>(stop)->load() ? 1 : 0;
}

// Sets every option of one request. False when libcurl refuses one.
bool Configure(CURL* easy, const std::string& url, const curl_slist* headers,
               const DownloadOptions& options, BodyFile& body) {
  bool ok = true;
  auto set = [&](CURLoption option, auto value) {
    ok = ok && curl_easy_setopt(easy, option, value) == CURLE_OK;
  };
  set(CURLOPT_URL, url.c_str());
  set(CURLOPT_USERAGENT, kUserAgent);
  set(CURLOPT_HTTPHEADER, headers);
  // The header block is an HTTP/1.1 block ("Connection" has no place in HTTP/2).
  set(CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_1));
  // Direct connection: no proxy, whatever the environment says.
  set(CURLOPT_PROXY, "");
  set(CURLOPT_NOPROXY, "*");
  // libcurl keeps no page cache, so every page comes from the server.
  set(CURLOPT_FOLLOWLOCATION, 1L);
  set(CURLOPT_MAXREDIRS, options.maxRedirects);
  set(CURLOPT_PROTOCOLS_STR, "https,http");
  set(CURLOPT_REDIR_PROTOCOLS_STR, "https,http");
  set(CURLOPT_CONNECTTIMEOUT, options.connectTimeoutSeconds);
  set(CURLOPT_LOW_SPEED_LIMIT, 1L);
  set(CURLOPT_LOW_SPEED_TIME, options.stallSeconds);
  set(CURLOPT_NOSIGNAL, 1L);
  // The extra bundle takes the place of the default CA file; the system's
  // certificate folder (CURLOPT_CAPATH, left at its default) still applies,
  // so the system's authorities stay trusted alongside it.
  if (!options.caFile.empty()) set(CURLOPT_CAINFO, options.caFile.c_str());
  set(CURLOPT_WRITEFUNCTION, &ReceiveBody);
  set(CURLOPT_WRITEDATA, static_cast<void*>(&body));
  if (options.stop != nullptr) {
    set(CURLOPT_NOPROGRESS, 0L);
    set(CURLOPT_XFERINFOFUNCTION, &CheckStop);
    set(CURLOPT_XFERINFODATA, const_cast<void*>(static_cast<const void*>(options.stop)));
  }
  return ok;
}

}  // namespace

// The easy handle of a downloader, with the header list that its requests
// point to. libcurl keeps the handle's connections open between transfers.
struct PageDownloader::Client {
  EasyHandle easy{curl_easy_init()};
  HeaderList headers = RequestHeaders();
};

PageDownloader::PageDownloader(DownloadOptions options) : options_(std::move(options)) {}

PageDownloader::~PageDownloader() = default;

bool PageDownloader::Download(const std::string& url, const std::filesystem::path& path) {
  RemovePage(path);
  if (!CurlReady()) return false;
  if (client_ == nullptr) client_ = std::make_unique<Client>();
  if (client_->easy == nullptr || client_->headers == nullptr) {
    client_.reset();  // tried again with the next download
    return false;
  }
  CURL* easy = client_->easy.get();
  // Every option is set afresh for each request; a reset keeps the handle's
  // open connections and TLS sessions.
  curl_easy_reset(easy);
  BodyFile body(path, options_.maxBodyBytes);
  if (!Configure(easy, url, client_->headers.get(), options_, body) ||
      curl_easy_perform(easy) != CURLE_OK) {
    body.Discard();
    return false;
  }
  body.Finish();
  return true;
}

bool DownloadToFile(const std::string& url, const std::filesystem::path& path,
                    const DownloadOptions& options) {
  return PageDownloader(options).Download(url, path);
}

std::vector<std::string> LoadLines(const std::filesystem::path& path) {
  std::string text;
  if (std::ifstream in{path, std::ios::binary}) {
    std::ostringstream bytes;
    bytes << in.rdbuf();
    text = std::move(bytes).str();
  }
  text.resize(std::min(text.size(), text.find('\0')));
  // No zero byte is left, so the C string functions see the whole text;
  // strcspn finds the next line end far faster than find_first_of, which
  // tests the two line-end bytes one text byte at a time.
  const char* bytes = text.c_str();
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = start + std::strcspn(bytes + start, "\r\n");
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
    if (end + 1 < text.size() && text[end] == '\r' && text[end + 1] == '\n') ++start;
  }
  return lines;
}

}  // namespace gleanory
