#include "harvest/StopRequest.h"

namespace gleanory {

void StopRequest::Request() {
  {
    // Set under the lock, so that a pause between its test and its wait
    // cannot miss the wake-up.
    const std::lock_guard lock(mutex_);
    requested_.store(true);
  }
  set_.notify_all();
}

void StopRequest::Pause(std::chrono::milliseconds duration) {
  std::unique_lock lock(mutex_);
  set_.wait_for(lock, duration, [this] { return requested_.load(); });
}

}  // namespace gleanory
