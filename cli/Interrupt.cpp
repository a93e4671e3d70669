/*
 * Counts SIGINT deliveries in a lock-free atomic. The first one only marks a request that the main
 * thread reads through InterruptRequested; the second one exits at once.
 */
#include "cli/Interrupt.h"

#include <signal.h>
#include <unistd.h>

#include <atomic>

namespace gleanory::cli {
namespace {

std::atomic<int> interrupts{0};
static_assert(std::atomic<int>::is_always_lock_free, "the signal handler needs a lock-free flag");

void OnInterrupt(int) {
  // fetch_add returns the count before the increment, so a value of 1 or more means this is the
  // second Ctrl-C; _exit is async-signal-safe, while exit is not.
  if (interrupts.fetch_add(1) >= 1) _exit(kInterruptedExit);
}

}  // namespace

void InstallInterruptHandler() {
  struct sigaction action {};
  action.sa_handler = OnInterrupt;
  sigemptyset(&action.sa_mask);
  // SA_RESTART makes interrupted system calls resume instead of failing with EINTR.
  action.sa_flags = SA_RESTART;
  sigaction(SIGINT, &action, nullptr);
}

bool InterruptRequested() {
  return interrupts.load() > 0;
}

}  // namespace gleanory::cli
