// The hidden category import, from the window, against the directory page
// served by the local test site. Named Threaded* as it runs the test
// server's thread alongside.

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace gleanory
