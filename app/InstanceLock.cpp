/*
 * Holds a per-user exclusive lock: PathFor picks the lock file, TryAcquire opens it and takes a
 * non-blocking flock, and the destructor's close releases the lock.
 */
#include "app/InstanceLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace gleanory {

std::filesystem::path InstanceLock::PathFor(std::string_view name) {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  std::error_code error;
  // An unset, empty or non-directory XDG_RUNTIME_DIR falls back to /tmp; the error_code overload
  // keeps is_directory from throwing.
  if (runtime != nullptr && *runtime != '\0' && std::filesystem::is_directory(runtime, error))
    return std::filesystem::path(runtime) / (std::string(name) + ".lock");
  return std::filesystem::path("/tmp") /
         (std::string(name) + "-" + std::to_string(getuid()) + ".lock");
}

std::unique_ptr<InstanceLock> InstanceLock::TryAcquire(std::string_view name) {
  // O_NOFOLLOW: a link planted under the shared /tmp name is not followed.
  const int fd = open(PathFor(name).c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) return nullptr;
  // LOCK_NB fails at once instead of waiting while another copy holds it.
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    close(fd);
    return nullptr;
  }
  return std::unique_ptr<InstanceLock>(new InstanceLock(fd));
}

InstanceLock::~InstanceLock() {
  close(fd_);
}

}  // namespace gleanory
