/*
 * A socket notifier on the StopSignals descriptor drains it when readable, then emits the latest
 * signal with the count.
 */
#include "app/SignalWatcher.h"

#include <QSocketNotifier>

namespace gleanory {

SignalWatcher::SignalWatcher(QObject* parent)
    : QObject(parent),
      notifier_(new QSocketNotifier(signals_.NotifyFd(), QSocketNotifier::Read, this)) {
  connect(notifier_, &QSocketNotifier::activated, this, [this] {
    signals_.Drain();
    emit Received(signals_.Last(), signals_.Count());
  });
}

}  // namespace gleanory
