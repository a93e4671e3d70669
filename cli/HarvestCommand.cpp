/*
 * Runs one harvest from the command line. It normalises the keyword, builds the category list from
 * --top and --nodes, checks the output file and fills SearchConditions. It then starts the worker
 * thread and serves its main-thread steps on this thread through ConsoleHost until the worker's
 * end-of-run step. Stop signals are polled between steps; afterwards the worker's error text and
 * RunResult choose the message and exit status.
 */
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "cli/Commands.h"
#include "cli/ConsoleHost.h"
#include "harvest/CategoryChoice.h"
#include "harvest/RunInput.h"
#include "harvest/RunMessages.h"
#include "harvest/StopSignals.h"
#include "harvest/TMyThread.h"
#include "site/CodePage.h"
#include "site/Markup.h"
#include "site/SiteConfig.h"
#include "store/CategoryDatabase.h"
#include "store/CategoryTree.h"

namespace gleanory::cli {
namespace {

using namespace messages;

// What the command line alone says, in the words of the run's other
// messages (UTF-8).
constexpr char kStopping[] = "取得処理を中断しています。取得中の情報を保存してから終了します。";
constexpr char kStoppedWithRecords[] =
    "取得処理を中断しました。ここまでに取得した情報は次のファイルに保存されています。";
constexpr char kStoppedWithoutRecords[] =
    "取得処理を中断しました。情報を取得する前だったため、ファイルは書き換えていません。";
constexpr char kKeywordHint[] = "（--keyword に検索する語を指定してください。）";
constexpr char kNoSubCategoriesHint[] =
    "（大分類 %d の中分類・小分類がまだデータベースにありません。gleanory import-categories "
    "でサイトから取り込めます。）";
constexpr char kNodesHint[] =
    "（--nodes P,P,... で位置を指定するか、--nodes all ですべてを選んでください。位置は "
    "gleanory categories --top %d で表示されます。）";
constexpr char kSiteHint[] =
    "（ネットワークの接続と、GLEANORY_MAIN_HOST などのホストの設定を確認してください。）";

// Marks the nodes named by --nodes as checking them in the window would.
void MarkNodes(CategoryTree& tree, const std::string& nodes, int top) {
  // "all" marks every position directly; named positions go through ApplyMark, as a click in the
  // window would.
  if (nodes == "all") {
    for (std::size_t position = 0; position < tree.Count(); ++position)
      tree.SetMarked(position, true);
    return;
  }
  std::vector<std::string> items;
  SplitText(nodes, ",", items);
  for (const std::string& item : items) {
    std::size_t position = 0;
    // The limit of 8 characters keeps stoul far from overflow; a position must also be below
    // Count().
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
  // Without a top-level category the tree stays empty, and "-1" stands for every category.
  if (!command.top || *command.top == 0) return "-1";
  CheckTopLevelNumber(*command.top, 0, database.TopLevelNames().size());
  tree.FillCategoryTree(database, *command.top);
  // The tree is already filled here, so the caller can tell an empty tree (nothing imported yet)
  // from a missing --nodes.
  if (!command.nodes) return {};
  MarkNodes(tree, *command.nodes, *command.top);
  return BuildCategoryList(tree);
}

}  // namespace

int RunHarvestCommand(const HarvestCommand& command) {
  const SiteConfig site = SiteConfig::FromEnvironment();

  SearchConditions conditions;
  // The UTF-8 keyword is converted with UTF8ToAnsi before normalising; an empty result stops the
  // run before the database is opened.
  conditions.Keyword = NormalizeKeyword(UTF8ToAnsi(command.keyword));
  if (conditions.Keyword.empty()) {
    std::fprintf(stderr, "%s\n%s\n", kNoKeyword, kKeywordHint);
    return kFailureExit;
  }

  CategoryDatabase database(CategoryDatabasePath(site.home));
  CategoryTree tree;
  conditions.CategoryList = ChooseCategories(command, database, tree);
  if (conditions.CategoryList.empty()) {
    std::fprintf(stderr, "%s\n", kNoCategory);
    // Dereferencing top is sound: the list is empty only when top is set and non-zero. Both hints
    // take that number through %d.
    std::fprintf(stderr, tree.Count() == 0 ? kNoSubCategoriesHint : kNodesHint, *command.top);
    std::fputs("\n", stderr);
    return kFailureExit;
  }

  // Made absolute, so the path in every later message is the full one.
  const std::filesystem::path out = std::filesystem::absolute(WithCsvExtension(command.out));
  switch (CheckOutputTarget(out)) {
    case OutputTarget::kInUse:
      std::fprintf(stderr, "%s\n%s\n", kFileInUse, out.c_str());
      return kFailureExit;
    case OutputTarget::kNotWritable:
      std::fprintf(stderr, "%s\n%s\n", kFileNotWritable, out.c_str());
      return kFailureExit;
    case OutputTarget::kWritable:
      break;
  }
  conditions.OutputPath = out.string();
  if (command.utf8) conditions.OutputEncoding = ResultEncoding::kUtf8;
  conditions.MatchAll = !command.matchAny;
  conditions.SortChoice = command.sort;
  conditions.TimeRange = command.timeRange;
  conditions.BeginDate = command.from;
  conditions.EndDate = command.to;

  database.ClearSeenQuestions();

  // The live bar is drawn only when standard error is a terminal.
  ConsoleHost host(stderr, isatty(fileno(stderr)) != 0);
  host.SetStatusText(UTF8ToAnsi(kStartText));
  RunFields fields;
  HarvestSetup setup{conditions, &tree, &database, site};
  fields.Worker = std::make_unique<TMyThread>(host, fields, std::move(setup));
  // The first stop signal stops the run as Cancel does; a second one ends
  // the program at once, keeping the records written so far.
  const StopSignals signals;
  fields.Worker->Start();
  bool stopping = false;
  // Polled at least every 100 ms. A second signal salvages the result file and ends through _Exit,
  // skipping destructors. A first signal calls Terminate once and keeps serving until the worker's
  // end-of-run step.
  host.ServeUntilEnd(std::chrono::milliseconds(100), [&] {
    if (signals.Count() > 1) {
      fields.Worker->SalvageResultFile();
      std::_Exit(SignalExitStatus(signals.Last()));
    }
    if (!stopping && signals.Count() == 1) {
      stopping = true;
      fields.Worker->Terminate();
      host.Announce(kStopping);
    }
  });
  // Read before reset destroys the worker.
  const std::string error = fields.Worker->ErrorText();
  fields.Worker.reset();
  const bool recordsWritten = fields.RunResult.load() == 1;

  if (!error.empty()) {
    std::fprintf(stderr, "gleanory: the run stopped: %s\n", error.c_str());
    return kFailureExit;
  }
  // A stop outranks RunResult: the exit status comes from the first signal, and the file path is
  // shown only if records were written.
  if (stopping) {
    if (recordsWritten)
      std::fprintf(stderr, "%s\n%s\n", kStoppedWithRecords, out.c_str());
    else
      std::fprintf(stderr, "%s\n", kStoppedWithoutRecords);
    return SignalExitStatus(signals.First());
  }
  // 1 means records written and 2 the site unreachable; any other value is reported as nothing
  // found.
  switch (fields.RunResult.load()) {
    case 1:
      std::fprintf(stderr, "%s\n%s\n", kCompleted, out.c_str());
      return kRecordsWrittenExit;
    case 2:
      std::fprintf(stderr, "%s\n%s\n", kSiteUnreachable, kSiteHint);
      return kSiteUnreachableExit;
    default:
      std::fprintf(stderr, "%s\n", kNothingFound);
      return kNothingFoundExit;
  }
}

}  // namespace gleanory::cli
