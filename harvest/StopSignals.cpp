/*
 * Turns SIGINT, SIGTERM and SIGHUP into counters and a byte on a non-blocking pipe while a
 * StopSignals object exists. The handler only updates lock-free atomics and writes to the pipe.
 * The front end reads them through Count, First, Last, NotifyFd and Drain. The constructor saves
 * the previous handlers and the destructor puts them back, and a module-level flag allows one
 * object at a time. BlockStopSignals masks the same signals on the calling thread, so that they
 * are delivered to another thread.
 */
#include "harvest/StopSignals.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <stdexcept>
#include <system_error>

namespace gleanory {
namespace {

// The same list is installed by the constructor, restored by the destructor and masked by
// BlockStopSignals.
constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP};

// What the handler writes: plain lock-free values and a pipe.
std::atomic<int> count{0};
std::atomic<int> first{0};
std::atomic<int> last{0};
std::atomic<int> notifyWrite{-1};
static_assert(std::atomic<int>::is_always_lock_free, "the signal handler needs lock-free values");

int notifyRead = -1;
struct sigaction previous[std::size(kSignals)];
bool installed = false;

void OnStopSignal(int signal) {
  // write() in the handler can change errno under the code that was interrupted, so errno is put
  // back before returning.
  const int savedErrno = errno;
  int none = 0;
  // Succeeds only while first is still 0, so later signals leave the first number in place.
  first.compare_exchange_strong(none, signal);
  last.store(signal);
  count.fetch_add(1);
  const char byte = 1;
  // A full pipe already says that a signal has come.
  if (write(notifyWrite.load(), &byte, 1) < 0) {
  }
  errno = savedErrno;
}

}  // namespace

StopSignals::StopSignals() {
  if (installed) throw std::logic_error("the stop signals are watched already");
  int fds[2];
  // With O_NONBLOCK, a write to a full pipe fails instead of blocking the handler, and Drain's
  // loop ends once the pipe is empty. O_CLOEXEC keeps both ends out of programs started with exec.
  if (pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0)
    throw std::system_error(errno, std::generic_category(), "cannot watch the stop signals");
  notifyRead = fds[0];
  notifyWrite.store(fds[1]);
  count.store(0);
  first.store(0);
  last.store(0);
  struct sigaction action {};
  action.sa_handler = OnStopSignal;
  sigemptyset(&action.sa_mask);
  // SA_RESTART makes some interrupted system calls resume instead of failing with EINTR.
  action.sa_flags = SA_RESTART;
  for (std::size_t i = 0; i < std::size(kSignals); ++i)
    sigaction(kSignals[i], &action, &previous[i]);
  installed = true;
}

StopSignals::~StopSignals() {
  for (std::size_t i = 0; i < std::size(kSignals); ++i)
    sigaction(kSignals[i], &previous[i], nullptr);
  close(notifyRead);
  close(notifyWrite.exchange(-1));
  notifyRead = -1;
  installed = false;
}

int StopSignals::Count() const {
  return count.load();
}

int StopSignals::First() const {
  return first.load();
}

int StopSignals::Last() const {
  return last.load();
}

int StopSignals::NotifyFd() const {
  return notifyRead;
}

void StopSignals::Drain() const {
  char bytes[64];
  // Ends when read() fails, which the empty non-blocking pipe causes with EAGAIN, or when it
  // returns 0.
  while (read(notifyRead, bytes, sizeof bytes) > 0) {
  }
}

void BlockStopSignals() {
  sigset_t set;
  sigemptyset(&set);
  for (const int signal : kSignals) sigaddset(&set, signal);
  // The mask applies to the calling thread only. Threads it creates afterwards inherit it.
  pthread_sigmask(SIG_BLOCK, &set, nullptr);
}

}  // namespace gleanory
