// The category import from the window (the hidden maintenance command, and
// the fetch that the tree area offers while a top-level category has no
// middle categories), against the directory page served by the local test
// site. Named Threaded* as they run the test server's thread alongside.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>

#include "AppTestSupport.h"
#include "Fixtures.h"
#include "TestHttpsServer.h"

namespace gleanory {
namespace {

using Route = test::TestHttpsServer::Route;

class ThreadedImportTest : public ::testing::Test {
 protected:
  ThreadedImportTest() {
    home_.PointSiteAt(server_.host(), server_.caFile().string());
    window_ = home_.OpenWindow(dialogs_);
  }

  // Clicks the hidden button as the maintainer does once it is shown.
  void Import() {
    auto* button = test::Find<QPushButton>(*window_, "btnGetCategory2");
    button->setEnabled(true);
    button->click();
  }

  // The captions of the tree of top-level position `index`.
  std::vector<std::string> TreeOf(int index) {
    test::Find<QComboBox>(*window_, "cmbCtgr")->setCurrentIndex(index);
    window_->cmbCtgrClick();
    std::vector<std::string> captions;
    for (std::size_t i = 0; i < window_->Tree().Count(); ++i)
      captions.push_back(window_->Tree().At(i).caption);
    return captions;
  }

  int TopLevelIndex(const QString& name) {
    return test::Find<QComboBox>(*window_, "cmbCtgr")->findText(name);
  }

  // Chooses the top-level category `name`, as the user does.
  void Choose(const QString& name) {
    test::Find<QComboBox>(*window_, "cmbCtgr")->setCurrentIndex(TopLevelIndex(name));
    window_->cmbCtgrClick();
  }

  // Offers the directory (a top-level category without middle categories)
  // and starts fetching it; the page is kept back until the test ends.
  void StartSlowFetch() {
    server_.SetRoutes({Route{
        .target = "/dir/dir_list.php", .file = test::DirectoryFixture(), .delaySeconds = 20}});
    Choose("健康、美容とファッション");
    FetchButton()->click();
    ASSERT_TRUE(test::WaitFor([this] { return !server_.Requests().empty(); }));
  }

  QPushButton* FetchButton() { return test::Find<QPushButton>(*window_, "btnFetchCategories"); }
  QLabel* Offer() { return test::Find<QLabel>(*window_, "lblNoCategories"); }
  bool InputsEnabled() {
    for (const char* name : {"btnAction", "btnClear"})
      if (!test::Find<QPushButton>(*window_, name)->isEnabled()) return false;
    return test::Find<QComboBox>(*window_, "cmbCtgr")->isEnabled();
  }

  test::TestHttpsServer server_;
  test::WindowHome home_;
  test::FakeDialogs dialogs_;
  std::unique_ptr<TFrmMain> window_;
};

TEST_F(ThreadedImportTest, ReplacesTheCategoriesAndSaysWhatWasLeftOut) {
  Route page;
  page.target = "/dir/dir_list.php";
  page.file = test::DirectoryFixture();
  server_.SetRoutes({page});
  window_->SetStatusText("x");
  Import();

  ASSERT_EQ(dialogs_.shown.size(), 1u);
  EXPECT_EQ(dialogs_.shown[0].kind, "plain");
  EXPECT_EQ(dialogs_.shown[0].text.rfind("終了\n", 0), 0u) << dialogs_.shown[0].text;
  EXPECT_NE(dialogs_.shown[0].text.find(" 3 件"), std::string::npos) << dialogs_.shown[0].text;
  EXPECT_NE(dialogs_.shown[0].text.find("存在しない大分類"), std::string::npos);
  EXPECT_EQ(test::Find<QLabel>(*window_, "lblStatus")->text(), "");

  // エンターテインメントと趣味 is top-level category 1: its old rows are gone.
  const std::vector<std::string> hobbies = TreeOf(1);
  ASSERT_EQ(hobbies.size(), 9u);
  EXPECT_EQ(hobbies[0], " 芸能人");
  EXPECT_EQ(hobbies[1], " 俳優、女優(120)");
  EXPECT_EQ(TreeOf(TopLevelIndex("暮らしと生活ガイド")),
            (std::vector<std::string>{" 料理、レシピ", " お菓子", " Mom's キッチン"}));
}

TEST_F(ThreadedImportTest, AFailedFetchKeepsTheOldRows) {
  server_.SetRoutes({});  // 404 for everything
  Import();
  ASSERT_EQ(dialogs_.shown.size(), 1u);
  EXPECT_EQ(dialogs_.shown[0].kind, "information");
  EXPECT_EQ(dialogs_.shown[0].title, "Gleanory");
  EXPECT_EQ(TreeOf(1).size(), 8u);
}

constexpr char kNoCategories[] =
    "この大分類には中分類がありません。\n"
    "Vexlo!Pondio のカテゴリ一覧を\n取得すると、ここに表示されます。";

TEST_F(ThreadedImportTest, AnEmptyTreeOffersTheDirectoryAndFillsOnceItCame) {
  server_.SetRoutes({Route{.target = "/dir/dir_list.php", .file = test::DirectoryFixture()}});
  // Top-level categories with middle categories, and "（指定なし）", offer nothing.
  Choose("（指定なし）");
  EXPECT_TRUE(Offer()->isHidden());
  EXPECT_EQ(TreeOf(1).size(), 8u);
  EXPECT_TRUE(Offer()->isHidden());

  // As after init-db: no middle categories anywhere.
  CategoryDatabase(home_.DatabasePath()).ReplaceSubCategories({});
  Choose("暮らしと生活ガイド");
  ASSERT_EQ(window_->Tree().Count(), 0u);
  EXPECT_TRUE(Offer()->isVisible());
  EXPECT_EQ(Offer()->text().toStdString(), kNoCategories);
  EXPECT_TRUE(FetchButton()->isVisible());
  EXPECT_EQ(FetchButton()->text(), "カテゴリ一覧を取得");

  FetchButton()->click();
  EXPECT_TRUE(window_->FetchingCategories());
  EXPECT_FALSE(InputsEnabled());
  EXPECT_EQ(FetchButton()->text(), "中止");
  EXPECT_EQ(test::Find<QLabel>(*window_, "lblStatus")->text(), "カテゴリ一覧を取得しています...");
  ASSERT_TRUE(test::WaitFor([this] { return !window_->FetchingCategories(); }));

  EXPECT_TRUE(InputsEnabled());
  EXPECT_TRUE(dialogs_.shown.empty());
  EXPECT_TRUE(Offer()->isHidden());
  EXPECT_TRUE(FetchButton()->isHidden());
  EXPECT_EQ(test::Find<QLabel>(*window_, "lblStatus")->text(), "");
  std::vector<std::string> captions;
  for (std::size_t i = 0; i < window_->Tree().Count(); ++i)
    captions.push_back(window_->Tree().At(i).caption);
  EXPECT_EQ(captions, (std::vector<std::string>{" 料理、レシピ", " お菓子", " Mom's キッチン"}));
  EXPECT_TRUE(test::Find<QCheckBox>(*window_, "chkItem")->isEnabled());
  // The page stays in db/, beside the run's download file.
  EXPECT_TRUE(std::filesystem::exists(home_.path() / "db" / "dir_list.dat"));
}

TEST_F(ThreadedImportTest, AFetchThatFailsSaysTheSiteCannotBeReached) {
  for (const Route& route :
       {Route{.target = "/nothing-here"}, Route{.target = "/dir/dir_list.php", .status = 404}}) {
    server_.SetRoutes({route});
    dialogs_.shown.clear();
    Choose("健康、美容とファッション");
    FetchButton()->click();
    ASSERT_TRUE(test::WaitFor([this] { return !window_->FetchingCategories(); }));
    EXPECT_EQ(dialogs_.shown,
              std::vector{test::Info("サイトへのアクセスができませんでした。\r\n"
                                     "しばらく時間を置いてから再度実行してください。",
                                     "Error")});
    EXPECT_TRUE(InputsEnabled());
    EXPECT_TRUE(Offer()->isVisible());
    EXPECT_EQ(FetchButton()->text(), "カテゴリ一覧を取得");
  }
  EXPECT_EQ(TreeOf(1).size(), 8u);
}

TEST_F(ThreadedImportTest, AStoppedFetchChangesNothing) {
  ASSERT_NO_FATAL_FAILURE(StartSlowFetch());
  FetchButton()->click();  // 中止
  ASSERT_TRUE(test::WaitFor([this] { return !window_->FetchingCategories(); }));
  EXPECT_TRUE(dialogs_.shown.empty());
  EXPECT_TRUE(InputsEnabled());
  EXPECT_TRUE(Offer()->isVisible());
  EXPECT_EQ(window_->Tree().Count(), 0u);
  EXPECT_EQ(TreeOf(1).size(), 8u);
}

// Closing the window while the page comes stops the download.
TEST_F(ThreadedImportTest, ClosingTheWindowStopsTheFetch) {
  ASSERT_NO_FATAL_FAILURE(StartSlowFetch());
  EXPECT_TRUE(window_->close());
  window_.reset();
  EXPECT_TRUE(dialogs_.shown.empty());
}

}  // namespace
}  // namespace gleanory
