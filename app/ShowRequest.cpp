/*
 * A one-line protocol between copies: AskRunningCopyToShow connects to a Unix socket with POSIX
 * calls, sends "show\n" and waits for "shown\n", while ShowRequestListener serves that socket
 * through QLocalServer and runs its show callback for each request. Both sides find the socket
 * from the lock name.
 */
#include "app/ShowRequest.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <QApplication>
#include <QLocalSocket>
#include <QWidget>
#include <cstring>
#include <string>

#include "app/InstanceLock.h"

namespace gleanory {
namespace {

constexpr char kRequest[] = "show\n";
constexpr char kAnswer[] = "shown\n";

// A connected socket that closes itself.
class SocketFd {
 public:
  SocketFd() : fd_(socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0)) {}
  ~SocketFd() {
    if (fd_ >= 0) close(fd_);
  }
  SocketFd(const SocketFd&) = delete;
  SocketFd& operator=(const SocketFd&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

}  // namespace

std::filesystem::path ShowRequestSocketPath(std::string_view name) {
  return InstanceLock::PathFor(name).replace_extension(".socket");
}

bool AskRunningCopyToShow(const std::filesystem::path& socket, std::chrono::milliseconds timeout) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const std::string path = socket.string();
  // sun_path must hold the path and its terminating NUL, so a path of sizeof sun_path characters
  // or more is refused.
  if (path.size() >= sizeof address.sun_path) return false;
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);

  const SocketFd fd;
  if (fd.get() < 0 ||
      connect(fd.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
    return false;
  const std::size_t length = std::strlen(kRequest);
  // MSG_NOSIGNAL keeps a peer that has closed from raising SIGPIPE; a short send counts as
  // failure.
  if (send(fd.get(), kRequest, length, MSG_NOSIGNAL) != static_cast<ssize_t>(length)) return false;
  pollfd wait{fd.get(), POLLIN, 0};
  // Zero means the timeout passed and negative an error; either way there is no answer.
  if (poll(&wait, 1, static_cast<int>(timeout.count())) <= 0) return false;
  // One byte larger than the bytes read, so the buffer stays NUL-terminated for strcmp.
  char answer[sizeof kAnswer] = {};
  return recv(fd.get(), answer, sizeof answer - 1, 0) > 0 && std::strcmp(answer, kAnswer) == 0;
}

void BringToFront(QWidget& window) {
  // Clears only the minimised flag, keeping a maximised or full-screen state.
  window.setWindowState((window.windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
  window.show();
  window.raise();
  window.activateWindow();
  if (!window.isActiveWindow()) QApplication::alert(&window);
}

ShowRequestListener::ShowRequestListener(const std::filesystem::path& socket,
                                         std::function<void()> show, QObject* parent)
    : QObject(parent), show_(std::move(show)) {
  const QString name = QString::fromStdString(socket.string());
  QLocalServer::removeServer(name);
  // UserAccessOption restricts connections to the same user.
  server_.setSocketOptions(QLocalServer::UserAccessOption);
  connect(&server_, &QLocalServer::newConnection, this, &ShowRequestListener::Accept);
  server_.listen(name);
}

ShowRequestListener::~ShowRequestListener() {
  server_.close();
}

void ShowRequestListener::Accept() {
  while (QLocalSocket* client = server_.nextPendingConnection()) {
    connect(client, &QLocalSocket::disconnected, client, &QObject::deleteLater);
    const auto answer = [this, client] {
      // A partial line waits for the next readyRead; any other complete line is dropped without an
      // answer.
      if (!client->canReadLine()) return;
      if (client->readLine() == kRequest) {
        show_();
        client->write(kAnswer);
        client->flush();
      }
      client->disconnectFromServer();
    };
    connect(client, &QLocalSocket::readyRead, this, answer);
    answer();  // the request may have come with the connection
  }
}

}  // namespace gleanory
