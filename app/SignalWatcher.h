#pragma once

// The stop signals (SIGTERM, SIGHUP, Ctrl-C) as Qt signals on the thread
// that owns the watcher: the signal handler only writes to a pipe, and the
// event loop reads it.

#include <QObject>

#include "harvest/StopSignals.h"

class QSocketNotifier;

namespace gleanory {

class SignalWatcher : public QObject {
  Q_OBJECT

 public:
  explicit SignalWatcher(QObject* parent = nullptr);

  // The first stop signal that has arrived; 0 before any.
  int First() const { return signals_.First(); }

 signals:
  // `signal` is the latest stop signal, `count` how many have arrived.
  void Received(int signal, int count);

 private:
  StopSignals signals_;
  QSocketNotifier* notifier_;
};

}  // namespace gleanory
