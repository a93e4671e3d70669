/*
 * Sends launcher-entry Update signals for the program's desktop entry over the given D-Bus
 * connection, each carrying only the properties it changes. Initialize must run first: until it
 * has, ready_ stays false and every setter returns false without sending anything.
 */
#include "app/TaskbarProgress.h"

#include <algorithm>
#include <utility>

namespace gleanory {
namespace {

constexpr char kObjectPath[] = "/com/canonical/unity/launcherentry/gleanory";
constexpr char kInterface[] = "com.canonical.Unity.LauncherEntry";

}  // namespace

TaskbarProgress::TaskbarProgress(QString desktopId, QDBusConnection bus)
    : appUri_("application://" + std::move(desktopId)), bus_(std::move(bus)) {}

bool TaskbarProgress::Initialize() {
  if (!initialized_) {
    initialized_ = true;
    // The connection is checked once; later calls return this kept answer even if the bus state
    // changes.
    ready_ = bus_.isConnected();
  }
  return ready_;
}

bool TaskbarProgress::SetProgressState(TaskbarProgressState state) {
  // Only visibility is sent, so Indeterminate, Normal, Error and Paused all look alike: each just
  // shows whatever progress value was sent last.
  return Send({{"progress-visible", state != TaskbarProgressState::None}});
}

bool TaskbarProgress::SetProgressValue(std::uint64_t current, std::uint64_t max) {
  const double fraction =
      max == 0 ? 0.0 : static_cast<double>(std::min(current, max)) / static_cast<double>(max);
  return Send({{"progress", fraction}, {"progress-visible", true}});
}

bool TaskbarProgress::SetUrgent(bool urgent) {
  return Send({{"urgent", urgent}});
}

QDBusMessage TaskbarProgress::UpdateMessage(const QString& appUri, const QVariantMap& properties) {
  QDBusMessage message = QDBusMessage::createSignal(kObjectPath, kInterface, "Update");
  message << appUri << properties;
  return message;
}

bool TaskbarProgress::Send(const QVariantMap& properties) {
  // False both before Initialize and when the bus was unreachable at Initialize.
  if (!ready_) return false;
  // QDBusConnection::send reports only whether the message was queued, not whether any dock
  // received it.
  return bus_.send(UpdateMessage(appUri_, properties));
}

}  // namespace gleanory
