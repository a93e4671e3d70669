/*
 * Run queues Deliver on the gate's thread through the event loop and blocks on the condition
 * variable until Deliver marks the shared PendingCall done, or until Shut wakes it.
 */
#include "app/MainThreadGate.h"

#include <QThread>
#include <exception>
#include <memory>

namespace gleanory {

struct MainThreadGate::PendingCall {
  const std::function<void()>* step = nullptr;  // the caller's, valid while it waits
  bool done = false;
  std::exception_ptr error;
};

void MainThreadGate::Run(const std::function<void()>& step) {
  if (QThread::currentThread() == thread()) {
    step();
    return;
  }
  // Shared, so the queued lambda can still read the record after Run has returned.
  auto call = std::make_shared<PendingCall>();
  call->step = &step;
  {
    std::lock_guard lock(mutex_);
    if (shut_) return;
  }
  QMetaObject::invokeMethod(
      this, [this, call] { Deliver(*call); }, Qt::QueuedConnection);
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [&] { return call->done || shut_; });
  // A step that never ran must not be reached once this caller has gone.
  call->step = nullptr;
  if (call->error) std::rethrow_exception(call->error);
}

void MainThreadGate::Deliver(PendingCall& call) {
  const std::function<void()>* step = nullptr;
  {
    std::lock_guard lock(mutex_);
    // A null step means its caller has already returned; once the gate is shut no step runs.
    if (shut_ || call.step == nullptr) return;
    step = call.step;
  }
  std::exception_ptr error;
  try {
    (*step)();
  } catch (...) {
    error = std::current_exception();
  }
  {
    std::lock_guard lock(mutex_);
    // Stored under the lock, so that Run rethrows the step's exception on the caller's thread.
    call.error = error;
    call.done = true;
  }
  changed_.notify_all();
  emit StepFinished();
}

void MainThreadGate::Shut() {
  {
    std::lock_guard lock(mutex_);
    shut_ = true;
  }
  changed_.notify_all();
}

}  // namespace gleanory
