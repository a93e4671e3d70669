#pragma once

// The commands of `gleanory`. Each returns the program's exit status and
// writes its messages to standard error; failures that end the command
// (UsageError, StoreError, a bad setting) are thrown to the caller.

#include <cstddef>

#include "cli/Arguments.h"

namespace gleanory::cli {

// Exit statuses (see kUsage).
constexpr int kRecordsWrittenExit = 0;
constexpr int kNothingFoundExit = 1;
constexpr int kSiteUnreachableExit = 2;
constexpr int kFailureExit = 3;

// Throws UsageError unless `top` names a top-level category of the
// database (1 to `count`), or is `low` (0: every category at once).
void CheckTopLevelNumber(int top, int low, std::size_t count);

int RunHarvestCommand(const HarvestCommand& command);
int RunCategoriesCommand(const CategoriesCommand& command);
int RunInitDbCommand(const InitDbCommand& command);
int RunImportCategoriesCommand();

}  // namespace gleanory::cli
