/*
 * Call publishes a pointer to the caller's step and blocks until RunPending has run it and set
 * finished_, which keeps that step alive meanwhile.
 */
#include "harvest/MainThreadQueue.h"

namespace gleanory {

void MainThreadQueue::Call(const std::function<void()>& step) {
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [this] { return pending_ == nullptr; });
  pending_ = &step;
  finished_ = false;
  changed_.notify_all();
  changed_.wait(lock, [this] { return finished_; });
  // Clearing pending_ here lets another waiting Call in only after this one saw finished_.
  pending_ = nullptr;
  finished_ = false;
  changed_.notify_all();
}

bool MainThreadQueue::RunPending(std::chrono::milliseconds timeout) {
  std::unique_lock lock(mutex_);
  if (!changed_.wait_for(lock, timeout, [this] { return pending_ != nullptr && !finished_; }))
    return false;
  const std::function<void()>* step = pending_;
  lock.unlock();
  (*step)();
  lock.lock();
  finished_ = true;
  changed_.notify_all();
  return true;
}

}  // namespace gleanory
