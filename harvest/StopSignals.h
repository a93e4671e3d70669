#pragma once

// The signals that ask a program to stop: Ctrl-C (SIGINT), SIGTERM (kill,
// the end of the desktop session) and SIGHUP (a closed terminal). While a
// StopSignals object exists they no longer end the process at once: each
// is counted and announced by a byte on a pipe, for a loop to poll or an
// event loop to watch. The front end then stops the run as Cancel does, and
// ends at once on a second signal, after salvaging the records written.

namespace gleanory {

class StopSignals {
 public:
  // Installs the handlers; throws std::system_error when the pipe cannot
  // be made. One object at a time.
  StopSignals();
  // Puts back the handlers that were there before.
  ~StopSignals();
  StopSignals(const StopSignals&) = delete;
  StopSignals& operator=(const StopSignals&) = delete;

  // How many stop signals have arrived so far.
  int Count() const;
  // The number of the first and of the latest signal; 0 before any.
  int First() const;
  int Last() const;
  // Readable (one byte per signal) once a signal has arrived; never blocks.
  int NotifyFd() const;
  // Reads the bytes that are there, so that the descriptor waits again.
  void Drain() const;
};

// The exit status of a program that ends because of `signal`.
constexpr int SignalExitStatus(int signal) {
  return 128 + signal;
}

// Keeps the stop signals away from the calling thread (the harvest worker),
// so that the front end's thread receives them.
void BlockStopSignals();

}  // namespace gleanory
