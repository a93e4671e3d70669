#pragma once

// The guard against a second running copy: an exclusive lock (flock) on a
// file named after the program in the user's runtime folder. The lock is
// the operating system's, so it goes away with the process however that ends.

#include <filesystem>
#include <memory>
#include <string_view>

namespace gleanory {

// The name every copy of the program locks.
inline constexpr std::string_view kInstanceLockName = "Vexlo_Pondio_Search";

class InstanceLock {
 public:
  // $XDG_RUNTIME_DIR/<name>.lock, or /tmp/<name>-<uid>.lock without a
  // runtime folder (one lock per user, as the runtime folder is).
  static std::filesystem::path PathFor(std::string_view name);

  // Takes the lock; nullptr when another process holds it or the lock file
  // cannot be opened.
  static std::unique_ptr<InstanceLock> TryAcquire(std::string_view name);

  ~InstanceLock();
  InstanceLock(const InstanceLock&) = delete;
  InstanceLock& operator=(const InstanceLock&) = delete;

 private:
  explicit InstanceLock(int fd) : fd_(fd) {}
  int fd_;
};

}  // namespace gleanory
