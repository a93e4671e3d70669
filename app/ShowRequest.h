#pragma once

// Bringing the running copy's window to the front when a second copy is
// started. The copy that holds the instance lock listens on a local socket
// beside the lock file (in the user's runtime folder); a second copy
// connects, asks, waits briefly for the answer and then ends.

#include <QLocalServer>
#include <QObject>
#include <chrono>
#include <filesystem>
#include <functional>
#include <string_view>

class QWidget;

namespace gleanory {

// The socket of the copy that holds the lock `name`: the lock file's path
// with the extension ".socket".
std::filesystem::path ShowRequestSocketPath(std::string_view name);

// Asks the copy listening at `socket` to show its window and waits at most
// `timeout` for its answer; true when it answered.
bool AskRunningCopyToShow(const std::filesystem::path& socket, std::chrono::milliseconds timeout);

// Restores `window` when it is minimised, raises it and asks the desktop to
// activate it; the taskbar entry asks for attention should the desktop
// refuse to hand over the focus.
void BringToFront(QWidget& window);

// Listens at a socket for the requests of later copies; runs `show` for
// each and answers it. Only the holder of the instance lock listens, so a
// socket file left by a copy that ended abruptly is replaced.
class ShowRequestListener : public QObject {
  Q_OBJECT

 public:
  ShowRequestListener(const std::filesystem::path& socket, std::function<void()> show,
                      QObject* parent = nullptr);
  ~ShowRequestListener() override;

  bool IsListening() const { return server_.isListening(); }

 private:
  void Accept();

  QLocalServer server_;
  std::function<void()> show_;
};

}  // namespace gleanory
