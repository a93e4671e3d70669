#pragma once

// The commands of `gleanory`. Each returns the program's exit status and
// writes its messages to standard error; failures that end the command
// (UsageError, StoreError, a bad setting) are thrown to the caller.

#include "cli/Arguments.h"

namespace gleanory::cli {

// Exit statuses (see kUsage).
constexpr int kRecordsWrittenExit = 0;
constexpr int kNothingFoundExit = 1;
constexpr int kSiteUnreachableExit = 2;
constexpr int kFailureExit = 3;

int RunHarvestCommand(const HarvestCommand& command);
int RunCategoriesCommand(const CategoriesCommand& command);
int RunInitDbCommand(const InitDbCommand& command);
int RunImportCategoriesCommand();

}  // namespace gleanory::cli
