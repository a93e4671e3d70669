#pragma once

#include <functional>
#include <string>

namespace gleanory {

// What a front end supplies to a harvest run: its main thread and its
// progress display. The worker calls RunOnMainThread from its own thread;
// every other operation is called only from within such a step, on the
// main thread.
class HarvestHost {
 public:
  virtual ~HarvestHost() = default;

  // Runs `step` on the main thread and returns once it has finished. The
  // worker's steps never let an exception escape into the host.
  virtual void RunOnMainThread(const std::function<void()>& step) = 0;

  // The progress bar.
  virtual void SetBarPosition(int position) = 0;
  virtual void SetBarMinimum(int minimum) = 0;
  virtual void SetBarMaximum(int maximum) = 0;
  virtual int BarPosition() const = 0;
  virtual int BarMaximum() const = 0;

  // The status text (code page 932).
  virtual void SetStatusText(const std::string& text) = 0;

  // Progress on the taskbar button (only called when the run's TaskbarReady is set).
  virtual void SetTaskbarProgressValue(int completed, int total) = 0;

  // The end-of-run step: the worker has finished (Running is false) and
  // waits while this runs. It reads the run's outcome from the run fields
  // and the worker's error text.
  virtual void EndOfRun() = 0;
};

}  // namespace gleanory
