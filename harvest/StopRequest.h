#pragma once

// The worker's terminate request: a flag that any thread sets and the
// worker polls between pieces of work, and the worker's pauses, which a
// request cuts short.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>

namespace gleanory {

class StopRequest {
 public:
  // Sets the request and wakes a pause in progress. Any thread.
  void Request();
  bool Requested() const { return requested_.load(); }
  // Waits `duration`, or until a request is set, whichever comes first.
  void Pause(std::chrono::milliseconds duration);

 private:
  std::atomic<bool> requested_{false};
  std::mutex mutex_;
  std::condition_variable set_;
};

}  // namespace gleanory
