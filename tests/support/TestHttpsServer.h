#pragma once

#include <sys/types.h>

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "TempDir.h"

namespace gleanory::test {

// One request as the server received it.
struct LoggedRequest {
  std::string requestLine;               // e.g. "GET /search?p=a HTTP/1.1"
  std::vector<std::string> headerLines;  // e.g. "Host: 127.0.0.1:4711", in order

  // The value of the first header with this name (any letter case), if any.
  std::optional<std::string> Header(const std::string& name) const;
};

// A real HTTPS server on 127.0.0.1 (tests/support/https_server.py) with a
// self-signed certificate for 127.0.0.1, started by the constructor and
// stopped by the destructor. What it answers is set with SetRoutes; it
// logs every request it receives.
class TestHttpsServer {
 public:
  // What the server answers to one request target. Every member has a
  // default, so routes read well as designated initializers.
  struct Route {
    // "/path?query" (exact), "/path" (any query) or "/prefix*" (longest
    // prefix of the path); matched as received, not percent-decoded.
    std::string target{};
    int status = 200;
    std::string body{};            // the body bytes, unless file or dir is set
    std::filesystem::path file{};  // the body is this file's content
    std::filesystem::path dir{};   // "/prefix*" routes: the rest of the path names a file here
    std::vector<std::pair<std::string, std::string>> headers{};  // e.g. {"Location", "/new"}
    double delaySeconds = 0;                                     // wait before the response head
    std::size_t trickleBytes = 0;  // > 0: body sent this many bytes at a time, 10 ms apart
    std::optional<std::size_t> cutAfterBytes{};  // send only this much of the body, then
    double stallSeconds = 0;                     // wait this long and close the connection
    // Not empty: the response waits until a file of this name exists.
    std::filesystem::path holdUntil{};
  };

  // Starts a server that answers 404 to everything until routes are set.
  // Throws std::runtime_error when it cannot be started.
  TestHttpsServer();
  ~TestHttpsServer();
  TestHttpsServer(const TestHttpsServer&) = delete;
  TestHttpsServer& operator=(const TestHttpsServer&) = delete;

  // Replaces the route table; requests from now on see the new one.
  void SetRoutes(const std::vector<Route>& routes);

  int port() const { return port_; }
  // "127.0.0.1:<port>", usable as a host setting.
  std::string host() const;
  // "https://127.0.0.1:<port>" followed by `target`.
  std::string Url(const std::string& target) const;
  // The server's certificate, to be trusted as an extra CA.
  std::filesystem::path caFile() const;

  // Every request received so far, oldest first.
  std::vector<LoggedRequest> Requests() const;
  // How many connections have been opened to the server so far (TLS
  // handshake completed).
  std::size_t ConnectionCount() const;

 private:
  void Stop();

  TempDir dir_;
  pid_t pid_ = -1;
  int stdinFd_ = -1;  // closing it also ends the server
  int port_ = 0;
};

// A port on 127.0.0.1 where nothing listens (bound once, then released).
int ClosedLocalPort();

}  // namespace gleanory::test
