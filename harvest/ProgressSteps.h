#pragma once

// The four steps that the worker runs on the main thread: three progress
// reports and the seen-question check. Each reads the worker state; the
// seen-question check also writes it.

#include <string>

#include "harvest/HarvestHost.h"
#include "harvest/WorkerState.h"

namespace gleanory {

class CategoryDatabase;

// The bar counts this many units per category, so that it moves with the
// questions of a category and not only from one category to the next.
inline constexpr int kBarUnitsPerCategory = 1000;

// Bar position 0, minimum 0, maximum CategoryCount whole categories.
void ResetProgress(const WorkerState& state, HarvestHost& host);

// The bar at `categoriesDone` whole categories plus the share `handled` of
// `planned` of the category in hand (none when nothing is planned); the
// taskbar button follows when it is ready.
void ShowBarProgress(HarvestHost& host, bool taskbarReady, int categoriesDone, int handled,
                     int planned);

// "label : found/約reported件 取得中..." in code page 932.
std::string ProgressText(const std::string& label, int found, int reported);

// The status text for the current category and counts.
void ShowProgressText(const WorkerState& state, HarvestHost& host);

// Removes every letter q (either case) from PageKey, then looks the key up
// in the register and enters it when it is new. AlreadySeen tells which.
void CheckSeenQuestion(WorkerState& state, CategoryDatabase& database);

}  // namespace gleanory
