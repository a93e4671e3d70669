/*
 * Turns the worker's counts into bar positions and status text on the host, and removes each
 * letter q from a page key before the register lookup. Each function is one step and keeps no
 * state between calls.
 */
#include "harvest/ProgressSteps.h"

#include <algorithm>

#include "site/CodePage.h"
#include "site/TextOps.h"
#include "store/CategoryDatabase.h"

namespace gleanory {

void ResetProgress(const WorkerState& state, HarvestHost& host) {
  host.SetBarPosition(0);
  host.SetBarMinimum(0);
  host.SetBarMaximum(state.CategoryCount * kBarUnitsPerCategory);
}

void ShowBarProgress(HarvestHost& host, bool taskbarReady, int categoriesDone, int handled,
                     int planned) {
  int position = categoriesDone * kBarUnitsPerCategory;
  // Example: with 2 categories done and 3 of 8 handled, the position is 2000 + 3*1000/8 = 2375,
  // since integer division truncates. The clamp keeps a handled count above planned from reaching
  // into the next category.
  if (planned > 0) position += std::clamp(handled, 0, planned) * kBarUnitsPerCategory / planned;
  host.SetBarPosition(position);
  if (taskbarReady) host.SetTaskbarProgressValue(host.BarPosition(), host.BarMaximum());
}

std::string ProgressText(const std::string& label, int found, int reported) {
  // Both texts are converted on the first call only and then reused.
  static const std::string about = UTF8ToAnsi("/約");
  static const std::string tail = UTF8ToAnsi("件 取得中...");
  return label + " : " + std::to_string(found) + about + std::to_string(reported) + tail;
}

void ShowProgressText(const WorkerState& state, HarvestHost& host) {
  host.SetStatusText(ProgressText(state.CategoryLabel, state.ResultCount, state.ResultTotal));
}

void CheckSeenQuestion(WorkerState& state, CategoryDatabase& database) {
  state.AlreadySeen = false;
  state.PageKey = ReplaceAllIgnoreCase(state.PageKey, "q", "");
  // The register holds UTF-8 text; keys from the site are plain ASCII.
  state.AlreadySeen = database.CheckSeenQuestion(AnsiToUTF8(state.PageKey));
}

}  // namespace gleanory
