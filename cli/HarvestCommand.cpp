#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "cli/Commands.h"
#include "cli/ConsoleHost.h"
#include "cli/Interrupt.h"
#include "harvest/CategoryChoice.h"
#include "harvest/RunInput.h"
#include "harvest/RunMessages.h"
#include "harvest/TMyThread.h"
#include "site/CodePage.h"
#include "site/Markup.h"
#include "site/SiteConfig.h"
#include "store/CategoryDatabase.h"
#include "store/CategoryTree.h"

namespace gleanory::cli {
namespace {

using namespace messages;

// Marks the nodes named by --nodes as checking them in the window would.
void MarkNodes(CategoryTree& tree, const std::string& nodes, int top) {
  if (nodes == "all") {
    for (std::size_t position = 0; position < tree.Count(); ++position)
      tree.SetMarked(position, true);
    return;
  }
  std::vector<std::string> items;
  SplitText(nodes, ",", items);
  for (const std::string& item : items) {
    std::size_t position = 0;
    const bool digits =
        item.find_first_not_of("0123456789") == std::string::npos && item.size() < 9;
    if (digits) position = std::stoul(item);
    if (!digits || position >= tree.Count())
      throw UsageError("--nodes: \"" + item +
                       "\" is not a position of the tree of top-level category " +
                       std::to_string(top) + "; gleanory categories --top " + std::to_string(top) +
                       " lists them");
    ApplyMark(tree, position, true);
  }
}

// The category list of the run: "-1" without a top-level category, else the
// chosen leaves; empty when none was chosen.
std::string ChooseCategories(const HarvestCommand& command, CategoryDatabase& database,
                             CategoryTree& tree) {
  if (!command.top || *command.top == 0) return "-1";
  const auto count = database.TopLevelNames().size();
  if (static_cast<std::size_t>(*command.top) > count)
    throw UsageError("--top must be 0 to " + std::to_string(count) +
                     " (see gleanory categories), not " + std::to_string(*command.top));
  tree.FillCategoryTree(database, *command.top);
  if (!command.nodes) return {};
  MarkNodes(tree, *command.nodes, *command.top);
  return BuildCategoryList(tree);
}

}  // namespace

int RunHarvestCommand(const HarvestCommand& command) {
  const SiteConfig site = SiteConfig::FromEnvironment();

  SearchConditions conditions;
  conditions.Keyword = NormalizeKeyword(UTF8ToCarriedAnsi(command.keyword));
  if (conditions.Keyword.empty()) {
    std::fprintf(stderr, "%s\n(Give the words to search for with --keyword.)\n", kNoKeyword);
    return kFailureExit;
  }

  CategoryDatabase database(CategoryDatabasePath(site.home));
  CategoryTree tree;
  conditions.CategoryList = ChooseCategories(command, database, tree);
  if (conditions.CategoryList.empty()) {
    if (tree.Count() == 0)
      std::fprintf(stderr,
                   "%s\n(The database holds no middle categories or sub-categories under top-level "
                   "category %d yet; the category import fills them.)\n",
                   kNoCategory, *command.top);
    else
      std::fprintf(stderr,
                   "%s\n(Name tree positions with --nodes P,P,... or take them all with --nodes "
                   "all; gleanory categories --top %d lists them.)\n",
                   kNoCategory, *command.top);
    return kFailureExit;
  }

  const std::filesystem::path out = std::filesystem::absolute(WithCsvExtension(command.out));
  if (std::string why; !RemoveExistingOutput(out, why)) {
    std::fprintf(stderr, "%s\n(%s)\n", kFileInUse, why.c_str());
    return kFailureExit;
  }
  conditions.OutputPath = out.string();
  if (command.utf8) conditions.OutputEncoding = ResultEncoding::kUtf8;
  conditions.MatchAll = !command.matchAny;
  conditions.SortChoice = command.sort;
  conditions.TimeRange = command.timeRange;
  conditions.BeginDate = command.from;
  conditions.EndDate = command.to;

  database.ClearSeenQuestions();

  ConsoleHost host(stderr, isatty(fileno(stderr)) != 0);
  host.SetStatusText(UTF8ToAnsi(kStartText));
  RunFields fields;
  HarvestSetup setup{conditions, &tree, &database, site};
  fields.Worker = std::make_unique<TMyThread>(host, fields, std::move(setup));
  InstallInterruptHandler();
  fields.Worker->Start();
  bool interrupted = false;
  host.ServeUntilEnd(std::chrono::milliseconds(100), [&] {
    if (!interrupted && InterruptRequested()) {
      interrupted = true;
      fields.Worker->Terminate();
    }
  });
  const std::string error = fields.Worker->ErrorText();
  fields.Worker.reset();

  if (!error.empty()) {
    std::fprintf(stderr, "gleanory: the run stopped: %s\n", error.c_str());
    return kFailureExit;
  }
  if (interrupted) {
    std::fprintf(stderr, "Interrupted: %s holds the header and the records written so far.\n",
                 out.c_str());
    return kInterruptedExit;
  }
  switch (fields.RunResult.load()) {
    case 1:
      std::fprintf(stderr, "%s\n%s\n", kCompleted, out.c_str());
      return kRecordsWrittenExit;
    case 2:
      std::fprintf(stderr, "%s\n(Check the network connection and the host settings.)\n",
                   kSiteUnreachable);
      return kSiteUnreachableExit;
    default:
      std::fprintf(stderr, "%s\n", kNothingFound);
      return kNothingFoundExit;
  }
}

}  // namespace gleanory::cli
