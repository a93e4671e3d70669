#pragma once

// Hands steps from a worker thread to the thread that owns the gate (the
// window's thread) and waits for each to finish: a blocking queued call
// that can be shut, so that a window going away never leaves a worker
// waiting for a step that will not run.

#include <QObject>
#include <condition_variable>
#include <functional>
#include <mutex>

namespace gleanory {

class MainThreadGate : public QObject {
  Q_OBJECT

 public:
  using QObject::QObject;

  // Runs `step` on the gate's thread and returns once it has finished; an
  // exception of the step is thrown again here. Returns at once, without
  // running the step, once the gate is shut.
  void Run(const std::function<void()>& step);

  // Shuts the gate: steps waiting now and later return without running.
  // Call it on the gate's thread, outside any step.
  void Shut();

 signals:
  // A step has run and its caller has been let go.
  void StepFinished();

 private:
  struct PendingCall;
  void Deliver(PendingCall& call);

  std::mutex mutex_;
  std::condition_variable changed_;
  bool shut_ = false;
};

}  // namespace gleanory
