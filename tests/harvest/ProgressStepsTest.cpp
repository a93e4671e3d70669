/*
 * Tests the progress steps of a harvest against a RecordingHost. ResetProgress gives the bar 1000
 * units per category. ShowBarProgress places the bar by the finished categories plus the handled
 * share of the current one, and it drives the taskbar only when asked. ShowProgressText builds the
 * status line, and CheckSeenQuestion strips a page key and records it as seen.
 */
#include "harvest/ProgressSteps.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "HarvestTestSupport.h"

namespace gleanory {
namespace {

using test::Cp932;
using test::Utf8;

class ProgressStepsTest : public ::testing::Test {
 protected:
  RunFields fields_;
  test::RecordingHost host_{fields_};
  WorkerState state_;
};

TEST_F(ProgressStepsTest, ResetProgressPreparesTheBarForTheCategories) {
  state_.CategoryCount = 3;
  ResetProgress(state_, host_);
  EXPECT_EQ(host_.bar, (std::vector<std::string>{"position 0", "minimum 0", "maximum 3000"}));
}

TEST_F(ProgressStepsTest, TheBarShowsWholeCategoriesAndTheShareOfTheOneInHand) {
  struct Case {
    int done, handled, planned, position;
  };
  state_.CategoryCount = 3;
  ResetProgress(state_, host_);
  // Position is done times 1000 plus handled times 1000 over planned, truncated: {0,1,3} gives 333
  // and {1,2,4} gives 1500. A zero plan adds nothing, and handled beyond planned is capped at a
  // full category, so {1,5,4} gives 2000.
  for (const Case c : {Case{0, 0, 0, 0}, Case{0, 1, 3, 333}, Case{1, 2, 4, 1500},
                       Case{2, 7, 7, 3000}, Case{2, 0, 0, 2000}, Case{1, 5, 4, 2000}}) {
    ShowBarProgress(host_, false, c.done, c.handled, c.planned);
    EXPECT_EQ(host_.BarPosition(), c.position) << c.done << " " << c.handled << "/" << c.planned;
  }
  // With the flag false, the taskbar is never updated.
  EXPECT_TRUE(host_.taskbar.empty());
}

TEST_F(ProgressStepsTest, TheTaskbarFollowsTheBarWhenItIsReady) {
  state_.CategoryCount = 2;
  ResetProgress(state_, host_);
  // The taskbar gets position and maximum: 1000 + 500 out of 2000.
  ShowBarProgress(host_, true, 1, 1, 2);
  EXPECT_EQ(host_.taskbar, (std::vector<std::string>{"1500/2000"}));
}

TEST_F(ProgressStepsTest, ShowProgressTextNamesCategoryAndCounts) {
  state_.CategoryLabel = Cp932("分類の指定なし");
  state_.ResultCount = 3;
  state_.ResultTotal = 10;
  ShowProgressText(state_, host_);
  EXPECT_EQ(host_.statusTexts, (std::vector<std::string>{"分類の指定なし : 3/約10件 取得中..."}));
}

TEST(CheckSeenQuestionTest, KeysAreStoredWithoutTheLetterQ) {
  test::TestHome home;
  WorkerState state;
  struct Step {
    const char* key;
    const char* stored;
    bool seen;
  };
  // Every q or Q is removed, not just the first, so "qQ1q2" becomes "12". The first check stores
  // the key, so a later check of the same number reports it as seen.
  const Step steps[] = {{"q123", "123", false}, {"Q123", "123", true}, {"q124", "124", false},
                        {"qQ1q2", "12", false}, {"12", "12", true},    {"it's", "it's", false}};
  for (const Step& step : steps) {
    state.PageKey = step.key;
    // AlreadySeen starts opposite to the expected result, which proves that CheckSeenQuestion sets
    // it.
    state.AlreadySeen = !step.seen;
    CheckSeenQuestion(state, *home.database);
    EXPECT_EQ(state.PageKey, step.stored) << step.key;
    EXPECT_EQ(state.AlreadySeen, step.seen) << step.key;
  }
  // A key containing a quote is stored exactly as written.
  EXPECT_TRUE(home.database->IsQuestionSeen("it's"));
  home.database->ClearSeenQuestions();
  state.PageKey = "q123";
  CheckSeenQuestion(state, *home.database);
  // Clearing the seen keys makes "123" new again.
  EXPECT_FALSE(state.AlreadySeen);
}

}  // namespace
}  // namespace gleanory
