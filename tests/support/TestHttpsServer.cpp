/*
 * Runs a Python HTTPS server as a child process for tests and talks to it through files and pipes.
 * A self-signed certificate is made once per process with openssl and shared by every server. The
 * constructor writes an empty route table, spawns the server with stdin and stdout on pipes, and
 * reads its port from the first output line. SetRoutes later replaces the table file, Requests and
 * ConnectionCount parse the logs the server writes into the same folder, and Stop, run by the
 * destructor, ends and reaps the child.
 */
#include "TestHttpsServer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <sstream>
#include <stdexcept>

extern char** environ;

namespace gleanory::test {
namespace {

const std::filesystem::path kServerScript =
    std::filesystem::path(GLEANORY_TEST_SUPPORT_DIR) / "https_server.py";
const char kPython[] = GLEANORY_PYTHON;
constexpr int kStartTimeoutMs = 20000;

// Standard streams of a child process: descriptors to put in place of the
// child's stdin and stdout (-1: /dev/null), and a file for its stderr.
struct ChildStreams {
  int in = -1;
  int out = -1;
  std::string errFile = "/dev/null";
};

// posix_spawnp looks argv[0] up on PATH, so "openssl" needs no full path; the error file is
// created or truncated on each spawn, and a failed spawn throws.
pid_t Spawn(const std::vector<std::string>& args, const ChildStreams& streams) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (streams.in >= 0)
    posix_spawn_file_actions_adddup2(&actions, streams.in, 0);
  else
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  if (streams.out >= 0)
    posix_spawn_file_actions_adddup2(&actions, streams.out, 1);
  else
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, streams.errFile.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0644);
  std::vector<char*> argv;
  for (const auto& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  pid_t pid = -1;
  const int error = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (error != 0) throw std::runtime_error("cannot start " + args[0]);
  return pid;
}

int WaitForExit(pid_t pid) {
  int status = 0;
  // Retries when a signal interrupts the wait; the raw status is left for the WIF macros.
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  return status;
}

// A self-signed certificate for 127.0.0.1 and its key, made once per process.
struct Certificate {
  // dir is declared first so it exists before cert and key build their paths from it.
  TempDir dir;
  std::filesystem::path cert = dir / "cert.pem";
  std::filesystem::path key = dir / "key.pem";

  Certificate() {
    const pid_t pid =
        Spawn({"openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "30", "-subj",
               "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1", "-keyout", key.string(),
               "-out", cert.string()},
              {});
    const int status = WaitForExit(pid);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
      throw std::runtime_error("openssl could not make the test certificate");
  }
};

const Certificate& TestCertificate() {
  // A function-local static: the certificate is made on the first call, and C++ runs that
  // initialisation once even across threads.
  static const Certificate certificate;
  return certificate;
}

std::string JsonString(const std::string& text) {
  std::string out = "\"";
  for (const char c : text) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (static_cast<unsigned char>(c) < 0x20) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(c));
      out += escaped;
    } else {
      out += c;
    }
  }
  return out + "\"";
}

std::string Hex(const std::string& bytes) {
  static const char kDigits[] = "0123456789abcdef";
  std::string out;
  for (const char c : bytes) {
    out += kDigits[static_cast<unsigned char>(c) >> 4];
    out += kDigits[static_cast<unsigned char>(c) & 15];
  }
  return out;
}

std::string RouteJson(const TestHttpsServer::Route& route) {
  std::ostringstream json;
  json << "{\"status\": " << route.status;
  // Only one body source is written: file wins over dir, and dir over the hex-encoded body.
  if (!route.file.empty())
    json << ", \"file\": " << JsonString(route.file.string());
  else if (!route.dir.empty())
    json << ", \"dir\": " << JsonString(route.dir.string());
  else
    json << ", \"body_hex\": \"" << Hex(route.body) << '"';
  json << ", \"headers\": {";
  for (std::size_t i = 0; i < route.headers.size(); ++i)
    json << (i > 0 ? ", " : "") << JsonString(route.headers[i].first) << ": "
         << JsonString(route.headers[i].second);
  json << "}, \"delay\": " << route.delaySeconds << ", \"trickle\": " << route.trickleBytes;
  // The cut and stall keys go out only when cutAfterBytes is set, so stallSeconds alone has no
  // effect.
  if (route.cutAfterBytes)
    json << ", \"cut\": " << *route.cutAfterBytes << ", \"stall\": " << route.stallSeconds;
  if (!route.holdUntil.empty()) json << ", \"hold\": " << JsonString(route.holdUntil.string());
  json << '}';
  return json.str();
}

// Reads the child's first stdout line, its port, waiting at most the start timeout.
int ReadPortLine(int fd) {
  std::string line;
  while (line.find('\n') == std::string::npos) {
    pollfd ready{fd, POLLIN, 0};
    const int polled = poll(&ready, 1, kStartTimeoutMs);
    if (polled < 0 && errno == EINTR) continue;
    // A poll timeout or error, like end of output below, gives 0, which the constructor treats as
    // a failed start.
    if (polled <= 0) return 0;
    char buffer[64];
    const ssize_t got = read(fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return 0;
    line.append(buffer, static_cast<std::size_t>(got));
  }
  try {
    // stoi reads the leading digits and stops at the newline; text that is not a number gives 0.
    return std::stoi(line);
  } catch (const std::exception&) {
    return 0;
  }
}

bool SameLetters(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

}  // namespace

// Lines without a colon are skipped; the value is everything after the colon less leading blanks,
// so an empty value gives an empty string rather than nullopt.
std::optional<std::string> LoggedRequest::Header(const std::string& name) const {
  for (const auto& line : headerLines) {
    const auto colon = line.find(':');
    if (colon == std::string::npos || !SameLetters(line.substr(0, colon), name)) continue;
    const auto start = line.find_first_not_of(" \t", colon + 1);
    return start == std::string::npos ? std::string() : line.substr(start);
  }
  return std::nullopt;
}

TestHttpsServer::TestHttpsServer() {
  const Certificate& certificate = TestCertificate();
  // Writing the empty table first makes routes.json exist when the server starts, so it answers
  // 404 until routes are set.
  SetRoutes({});
  int in[2];
  int out[2];
  // O_CLOEXEC keeps these ends out of the child; the dup2 copies onto its stdin and stdout are
  // made without that flag.
  if (pipe2(in, O_CLOEXEC) != 0) throw std::runtime_error("cannot make a pipe");
  if (pipe2(out, O_CLOEXEC) != 0) {
    close(in[0]);
    close(in[1]);
    throw std::runtime_error("cannot make a pipe");
  }
  const std::string errFile = (dir_ / "server-stderr.txt").string();
  try {
    pid_ = Spawn({kPython, kServerScript.string(), "--cert", certificate.cert.string(), "--key",
                  certificate.key.string(), "--routes", (dir_ / "routes.json").string(), "--log",
                  (dir_ / "requests.log").string()},
                 {in[0], out[1], errFile});
  } catch (...) {
    for (const int fd : {in[0], in[1], out[0], out[1]}) close(fd);
    throw;
  }
  // The parent closes the child's ends so that, if the child exits, reading out[0] sees end of
  // file at once instead of waiting out the start timeout.
  close(in[0]);
  close(out[1]);
  stdinFd_ = in[1];
  port_ = ReadPortLine(out[0]);
  close(out[0]);
  if (port_ <= 0) {
    // Stop kills and reaps the child before the throw, and the message carries whatever the server
    // wrote to stderr.
    Stop();
    throw std::runtime_error("the test HTTPS server did not start: " + ReadFileBytes(errFile));
  }
}

TestHttpsServer::~TestHttpsServer() {
  Stop();
}

void TestHttpsServer::Stop() {
  // Resetting pid_ makes a second call do nothing; SIGTERM and the closed stdin both ask the
  // server to end before waitpid reaps it.
  if (pid_ > 0) {
    kill(pid_, SIGTERM);
    close(stdinFd_);
    WaitForExit(pid_);
    pid_ = -1;
  }
}

void TestHttpsServer::SetRoutes(const std::vector<Route>& routes) {
  std::string json = "{";
  for (std::size_t i = 0; i < routes.size(); ++i)
    json += (i > 0 ? ",\n " : "\n ") + JsonString(routes[i].target) + ": " + RouteJson(routes[i]);
  json += "\n}\n";
  // Renamed into place, so the server never reads a half-written table.
  const auto fresh = dir_ / "routes.json.new";
  WriteFileBytes(fresh, json);
  std::filesystem::rename(fresh, dir_ / "routes.json");
}

std::string TestHttpsServer::host() const {
  return "127.0.0.1:" + std::to_string(port_);
}

std::string TestHttpsServer::Url(const std::string& target) const {
  return "https://" + host() + target;
}

std::filesystem::path TestHttpsServer::caFile() const {
  return TestCertificate().cert;
}

std::vector<LoggedRequest> TestHttpsServer::Requests() const {
  std::vector<LoggedRequest> requests;
  std::istringstream log(ReadFileBytes(dir_ / "requests.log"));
  std::string line;
  bool inRequest = false;
  // The log holds one block per request: its first line is the request line and the lines after it
  // are headers, up to a blank line.
  while (std::getline(log, line)) {
    if (line.empty()) {
      inRequest = false;
    } else if (!inRequest) {
      requests.push_back({line, {}});
      inRequest = true;
    } else {
      requests.back().headerLines.push_back(line);
    }
  }
  return requests;
}

std::size_t TestHttpsServer::ConnectionCount() const {
  const std::string log = ReadFileBytes(dir_ / "requests.log.connections");
  // The server writes one line per connection; a missing log reads as empty and counts 0.
  return static_cast<std::size_t>(std::count(log.begin(), log.end(), '\n'));
}

int ClosedLocalPort() {
  const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) throw std::runtime_error("cannot make a socket");
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  // Port 0 asks the kernel for a free port, which getsockname reads back; closing the socket
  // leaves nothing listening there.
  const bool bound = bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
                     getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0;
  close(fd);
  if (!bound) throw std::runtime_error("cannot find a free local port");
  return ntohs(address.sin_port);
}

}  // namespace gleanory::test
