// The launcher entry signal, and a desktop without a session bus.

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDBusConnection>
#include <QDBusMessage>
#include <QTest>
#include <cstdio>
#include <string>
#include <vector>

#include "app/TaskbarProgress.h"

namespace gleanory {
namespace {

// UpdateMessage builds the signal without any bus, so its interface, member and its two arguments
// (the entry URI and the property map) can be checked directly.
TEST(TaskbarTest, TheUpdateSignalNamesTheEntryAndItsProperties) {
  const QDBusMessage message = TaskbarProgress::UpdateMessage(
      "application://gleanory.desktop", {{"progress", 0.5}, {"progress-visible", true}});
  EXPECT_EQ(message.type(), QDBusMessage::SignalMessage);
  EXPECT_EQ(message.interface(), "com.canonical.Unity.LauncherEntry");
  EXPECT_EQ(message.member(), "Update");
  ASSERT_EQ(message.arguments().size(), 2);
  EXPECT_EQ(message.arguments()[0].toString(), "application://gleanory.desktop");
  const QVariantMap properties = message.arguments()[1].toMap();
  EXPECT_EQ(properties.value("progress").toDouble(), 0.5);
  EXPECT_TRUE(properties.value("progress-visible").toBool());
}

// A connection to a socket path that does not exist is never connected, so Initialize and each
// setter return false.
TEST(TaskbarTest, WithoutASessionBusEveryCallDoesNothing) {
  TaskbarProgress taskbar("test.desktop",
                          QDBusConnection::connectToBus("unix:path=/nonexistent/bus", "nowhere"));
  EXPECT_FALSE(taskbar.Initialize());
  EXPECT_FALSE(taskbar.SetProgressValue(1, 3));
  EXPECT_FALSE(taskbar.SetProgressState(TaskbarProgressState::None));
  EXPECT_FALSE(taskbar.SetUrgent(true));
}

// A private session bus for one test: a dbus-daemon of its own.
class PrivateBus {
 public:
  // The child points its stdout at the pipe and runs dbus-daemon, which prints its address there;
  // _exit(127) ends the child if exec fails. The parent keeps the first line, with line ends
  // stripped, as the address. If the pipe, the fork or the daemon fails, the address stays empty.
  PrivateBus() {
    int out[2];
    if (pipe(out) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      dup2(out[1], STDOUT_FILENO);
      close(out[0]);
      close(out[1]);
      execlp("dbus-daemon", "dbus-daemon", "--session", "--nofork", "--print-address=1",
             static_cast<char*>(nullptr));
      _exit(127);
    }
    // The parent closes its write end so that fgets sees end of file if the child exits without
    // printing.
    close(out[1]);
    FILE* stream = fdopen(out[0], "r");
    char line[512] = {};
    if (stream != nullptr && std::fgets(line, sizeof line, stream) != nullptr) {
      address_ = line;
      while (!address_.empty() && (address_.back() == '\n' || address_.back() == '\r'))
        address_.pop_back();
    }
    if (stream != nullptr) std::fclose(stream);
  }
  ~PrivateBus() {
    // pid_ is positive only for a forked child, which is then stopped and reaped so no daemon
    // outlives the test.
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
  }
  QString address() const { return QString::fromStdString(address_); }

 private:
  pid_t pid_ = -1;
  std::string address_;
};

// Collects the launcher entry signals seen on a bus.
class EntryListener : public QObject {
  Q_OBJECT

 public:
  std::vector<QVariantMap> updates;
  QString appUri;

 public slots:
  // Keeps the URI of the latest signal and every property map in the order the signals arrive.
  void Update(const QString& uri, const QVariantMap& properties) {
    appUri = uri;
    updates.push_back(properties);
  }
};

TEST(TaskbarTest, ProgressAndAttentionReachTheBus) {
  PrivateBus bus;
  ASSERT_FALSE(bus.address().isEmpty()) << "dbus-daemon did not start";
  QDBusConnection listenerBus = QDBusConnection::connectToBus(bus.address(), "listener");
  ASSERT_TRUE(listenerBus.isConnected());
  EntryListener listener;
  // An empty service and an empty path match this signal from any sender on the private bus.
  ASSERT_TRUE(listenerBus.connect({}, {}, "com.canonical.Unity.LauncherEntry", "Update", &listener,
                                  SLOT(Update(QString, QVariantMap))));

  TaskbarProgress taskbar("gleanory.desktop",
                          QDBusConnection::connectToBus(bus.address(), "sender"));
  ASSERT_TRUE(taskbar.Initialize());
  EXPECT_TRUE(taskbar.SetProgressValue(1, 3));
  EXPECT_TRUE(taskbar.SetProgressValue(3, 3));
  EXPECT_TRUE(taskbar.SetProgressState(TaskbarProgressState::None));
  EXPECT_TRUE(taskbar.SetUrgent(true));
  // Each of the four calls sends one signal; qWaitFor runs the event loop for up to 10 s until all
  // four have arrived.
  ASSERT_TRUE(QTest::qWaitFor([&] { return listener.updates.size() == 4; }, 10000));

  EXPECT_EQ(listener.appUri, "application://gleanory.desktop");
  EXPECT_NEAR(listener.updates[0].value("progress").toDouble(), 1.0 / 3, 1e-9);
  EXPECT_TRUE(listener.updates[0].value("progress-visible").toBool());
  EXPECT_EQ(listener.updates[1].value("progress").toDouble(), 1.0);
  EXPECT_FALSE(listener.updates[2].value("progress-visible").toBool());
  EXPECT_FALSE(listener.updates[2].contains("progress"));
  EXPECT_TRUE(listener.updates[3].value("urgent").toBool());
  // The named connections are dropped so their names are free for other tests.
  QDBusConnection::disconnectFromBus("listener");
  QDBusConnection::disconnectFromBus("sender");
}

}  // namespace
}  // namespace gleanory

#include "TaskbarTest.moc"
