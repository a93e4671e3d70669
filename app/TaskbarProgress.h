#pragma once

// Progress and the attention state on the program's taskbar or dock entry,
// through the launcher API that Linux docks and taskbars read over the
// session bus (signal com.canonical.Unity.LauncherEntry.Update). Where no
// session bus is reachable every call answers false and does nothing; where
// nothing listens the signals simply go unheard.

#include <QDBusConnection>
#include <QDBusMessage>
#include <QString>
#include <QVariantMap>
#include <cstdint>

namespace gleanory {

enum class TaskbarProgressState { None = 0, Indeterminate = 1, Normal = 2, Error = 3, Paused = 4 };

class TaskbarProgress {
 public:
  // `desktopId`: the program's desktop entry, e.g. "gleanory.desktop";
  // `bus`: where the signals go.
  TaskbarProgress(QString desktopId, QDBusConnection bus);

  // True when the bus is reachable; asked once, the answer kept.
  bool Initialize();

  // None removes the progress display; every other state shows it.
  bool SetProgressState(TaskbarProgressState state);
  // Shows current out of max (max 0 shows nothing done).
  bool SetProgressValue(std::uint64_t current, std::uint64_t max);
  // The entry asks for the user's attention (true) or stops asking.
  bool SetUrgent(bool urgent);

  // The signal that carries `properties` for the entry `appUri`.
  static QDBusMessage UpdateMessage(const QString& appUri, const QVariantMap& properties);

 private:
  bool Send(const QVariantMap& properties);

  QString appUri_;
  QDBusConnection bus_;
  bool initialized_ = false;
  bool ready_ = false;
};

}  // namespace gleanory
