#pragma once

// The command line's side of a harvest run: its main thread serves the
// worker's steps from a queue, and progress goes to standard error, as a
// live bar on a terminal and as plain lines otherwise.

#include <chrono>
#include <cstdio>
#include <string>

#include "harvest/HarvestHost.h"
#include "harvest/MainThreadQueue.h"

namespace gleanory::cli {

class ConsoleHost : public HarvestHost {
 public:
  // `live`: redraw one status line in place (a terminal) instead of
  // writing a line per change.
  ConsoleHost(std::FILE* out, bool live) : out_(out), live_(live) {}

  void RunOnMainThread(const std::function<void()>& step) override { queue_.Call(step); }
  void SetBarPosition(int position) override;
  void SetBarMinimum(int minimum) override { minimum_ = minimum; }
  void SetBarMaximum(int maximum) override;
  int BarPosition() const override { return position_; }
  int BarMaximum() const override { return maximum_; }
  void SetStatusText(const std::string& text) override;
  void SetTaskbarProgressValue(int, int) override {}  // a console has no taskbar button
  void EndOfRun() override;

  // Main thread: writes a line of its own (UTF-8) above the live status line.
  void Announce(const std::string& text);

  // Main thread: serves the worker's steps until its end-of-run step has
  // run, calling `poll` between them (at least every `interval`).
  template <typename Poll>
  void ServeUntilEnd(std::chrono::milliseconds interval, Poll poll) {
    while (!ended_) {
      queue_.RunPending(interval);
      poll();
    }
  }

 private:
  void Show();

  std::FILE* out_;
  bool live_;
  MainThreadQueue queue_;
  int position_ = 0;
  int minimum_ = 0;
  int maximum_ = 0;
  std::string status_;  // UTF-8
  std::string shown_;   // the last line written
  bool ended_ = false;
};

}  // namespace gleanory::cli
