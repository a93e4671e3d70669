#pragma once

// A synchronous hand-over of steps from a worker thread to a main thread
// that has no event loop of its own (the command line, tests): the worker's
// Call waits until the main thread's RunPending has run the step.

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>

namespace gleanory {

class MainThreadQueue {
 public:
  // Worker side: runs `step` on the main thread and returns once it has
  // finished. One step at a time; `step` must not throw.
  void Call(const std::function<void()>& step);

  // Main side: waits up to `timeout` for a step, runs it and returns true;
  // false when none came.
  bool RunPending(std::chrono::milliseconds timeout);

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  const std::function<void()>* pending_ = nullptr;
  bool finished_ = false;
};

}  // namespace gleanory
