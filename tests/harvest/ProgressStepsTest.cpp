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
  EXPECT_EQ(host_.bar,
            (std::vector<std::string>{"position 0", "minimum 0", "maximum 3", "step 1"}));
}

TEST_F(ProgressStepsTest, StepCategoryMovesTheTaskbarOnlyWhenItIsReady) {
  state_.CategoryCount = 1;
  ResetProgress(state_, host_);
  StepCategory(host_, false);
  EXPECT_TRUE(host_.taskbar.empty());
  host_.SetBarPosition(0);
  StepCategory(host_, true);
  EXPECT_EQ(host_.BarPosition(), 1);
  EXPECT_EQ(host_.taskbar, (std::vector<std::string>{"1/1"}));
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
  const Step steps[] = {{"q123", "123", false}, {"Q123", "123", true}, {"q124", "124", false},
                        {"qQ1q2", "12", false}, {"12", "12", true},    {"it's", "it's", false}};
  for (const Step& step : steps) {
    state.PageKey = step.key;
    state.AlreadySeen = !step.seen;
    CheckSeenQuestion(state, *home.database);
    EXPECT_EQ(state.PageKey, step.stored) << step.key;
    EXPECT_EQ(state.AlreadySeen, step.seen) << step.key;
  }
  EXPECT_TRUE(home.database->IsQuestionSeen("it's"));
  home.database->ClearSeenQuestions();
  state.PageKey = "q123";
  CheckSeenQuestion(state, *home.database);
  EXPECT_FALSE(state.AlreadySeen);
}

}  // namespace
}  // namespace gleanory
