/*
 * Tests DownloadToFile and PageDownloader against a local TestHttpsServer whose routes each test
 * sets. The DownloadTest fixture points the options at the server's CA file, so its certificate
 * verifies, and saves every download to one page file in a temporary folder. The tests cover how a
 * body is stored, error statuses and redirects, and failures that must leave no page behind: a
 * refused connection, an unverifiable server, a stall, a stop request, and a body that is cut off
 * or over the cap. They also cover keep-alive reuse, the server's route matching, the exact
 * request headers, and that proxy variables in the environment are ignored.
 */
#include "site/Download.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <ostream>
#include <string>
#include <thread>
#include <tuple>
#include <utility>
#include <vector>

#include "ScopedEnv.h"
#include "TempDir.h"
#include "TestHttpsServer.h"

namespace gleanory {
namespace {

using test::ReadFileBytes;
using Route = test::TestHttpsServer::Route;

class DownloadTest : public ::testing::Test {
 protected:
  // Without this CA file, verification fails, as RefusesAServerItCannotVerify shows with default
  // options.
  DownloadTest() { options.caFile = server.caFile().string(); }

  // trickle sets trickleBytes; 0 sends the body at once, and the instantiation below names such
  // runs "AtOnce".
  void Serve(const std::string& target, const std::string& body, std::size_t trickle = 0) {
    server.SetRoutes({{.target = target, .body = body, .trickleBytes = trickle}});
  }

  bool Fetch(const std::string& target) {
    return DownloadToFile(server.Url(target), page, options);
  }

  test::TestHttpsServer server;
  test::TempDir dir;
  // Members are built in declaration order, so dir already exists when page is derived from it.
  std::filesystem::path page = dir / "tmp.dat";
  DownloadOptions options;
};

// A body of 300-byte pieces, each one letter repeated, then `tail` bytes 't'.
std::string Pieces(const std::string& letters, std::size_t tail = 0) {
  // For example, Pieces("ab", 3) is 300 'a', 300 'b' and "ttt": 603 bytes.
  std::string body;
  for (const char letter : letters) body.append(300, letter);
  return body + std::string(tail, 't');
}

struct BodyCase {
  const char* name;
  std::string body;
  std::string stored;
};

// gtest prints a parameter through this, so failures show the case's name rather than the whole
// body.
void PrintTo(const BodyCase& bodyCase, std::ostream* out) {
  *out << bodyCase.name;
}

class DownloadBodyTest : public DownloadTest,
                         public ::testing::WithParamInterface<std::tuple<BodyCase, std::size_t>> {};

TEST_P(DownloadBodyTest, StoresTheBodyPieceByPiece) {
  const auto& [bodyCase, trickle] = GetParam();
  Serve("/page", bodyCase.body, trickle);
  ASSERT_TRUE(Fetch("/page"));
  ASSERT_TRUE(std::filesystem::exists(page));
  EXPECT_EQ(ReadFileBytes(page), bodyCase.stored);
}

// The body is taken by value and returned with one byte zeroed; at must be below its size. In
// ZeroInTheSecondPiece, index 350 lies 50 bytes into the 'b' piece (300–599), so 300 'a' and 50
// 'b' are stored, followed by the whole 'c' and 'd' pieces and the 7 't'.
std::string ZeroIn(std::string body, std::size_t at) {
  body[at] = '\0';
  return body;
}

// Each piece is written up to its first zero byte; later pieces are kept.
const BodyCase kBodyCases[] = {
    {"ExactlyOnePiece", Pieces("a"), Pieces("a")},
    {"Empty", "", ""},
    {"OneByteIntoTheSecondPiece", Pieces("a", 1), Pieces("a", 1)},
    {"ZeroInTheSecondPiece", ZeroIn(Pieces("abcd", 7), 350),
     Pieces("a") + std::string(50, 'b') + Pieces("cd", 7)},
    {"ZeroOpeningAPiece", ZeroIn(Pieces("abc"), 300), Pieces("ac")},
    {"ZeroEndingAPiece", ZeroIn(Pieces("ab"), 599), Pieces("a") + std::string(299, 'b')},
    {"TwoZerosInOnePiece", ZeroIn(ZeroIn(Pieces("ab"), 10), 20),
     std::string(10, 'a') + Pieces("b")},
    {"ZeroInTheTail", ZeroIn(Pieces("a", 20), 310), Pieces("a") + std::string(10, 't')},
};

// Every body case runs both at once and in 64-byte trickles, with the same stored result, so the
// pieces are 300-byte spans of the body and not network reads.
INSTANTIATE_TEST_SUITE_P(Bodies, DownloadBodyTest,
                         ::testing::Combine(::testing::ValuesIn(kBodyCases),
                                            ::testing::Values(0, 64)),
                         [](const auto& info) {
                           // Test names read like "ZeroInTheTailTrickled" or "EmptyAtOnce".
                           return std::string(std::get<0>(info.param).name) +
                                  (std::get<1>(info.param) > 0 ? "Trickled" : "AtOnce");
                         });

// An error status still counts as a download: Fetch is true and the error page's body is stored.
TEST_F(DownloadTest, StoresTheBodyOfAnErrorStatus) {
  for (const int status : {404, 500}) {
    const Route route{.target = "/missing",
                      .status = status,
                      .body = "<html>error " + std::to_string(status) + "</html>"};
    server.SetRoutes({route});
    EXPECT_TRUE(Fetch("/missing")) << status;
    EXPECT_EQ(ReadFileBytes(page), route.body);
  }
}

TEST_F(DownloadTest, FollowsRedirects) {
  const Route moved{
      .target = "/old", .status = 302, .body = "moved", .headers = {{"Location", "/new?x=1"}}};
  const Route target{.target = "/new?x=1", .body = "the new page"};
  server.SetRoutes({moved, target});

  // The Location value is relative and carries a query, and the second request line shows it was
  // sent as given.
  ASSERT_TRUE(Fetch("/old"));
  EXPECT_EQ(ReadFileBytes(page), "the new page");
  const auto requests = server.Requests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[1].requestLine, "GET /new?x=1 HTTP/1.1");
}

TEST_F(DownloadTest, GivesUpOnEndlessRedirects) {
  server.SetRoutes({{.target = "/loop", .status = 301, .headers = {{"Location", "/loop"}}}});
  // One request plus three redirects makes the four requests checked below; the download then
  // fails and the earlier page is removed.
  options.maxRedirects = 3;
  test::WriteFileBytes(page, "earlier page");

  EXPECT_FALSE(Fetch("/loop"));
  EXPECT_FALSE(std::filesystem::exists(page));
  EXPECT_EQ(server.Requests().size(), 4u);
}

TEST_F(DownloadTest, AnAddressThatCannotBeOpenedLeavesNoPage) {
  test::WriteFileBytes(page, "earlier page");
  // ClosedLocalPort gives a port on which nothing listens, so the connection is refused.
  const std::string url = "https://127.0.0.1:" + std::to_string(test::ClosedLocalPort()) + "/";
  EXPECT_FALSE(DownloadToFile(url, page, options));
  EXPECT_FALSE(std::filesystem::exists(page));
}

TEST_F(DownloadTest, RefusesAServerItCannotVerify) {
  Serve("/page", "text");
  test::WriteFileBytes(page, "earlier page");
  // DownloadOptions{} has no caFile, so the test server's certificate cannot be verified.
  EXPECT_FALSE(DownloadToFile(server.Url("/page"), page, DownloadOptions{}));
  EXPECT_FALSE(std::filesystem::exists(page));
}

// The first route delays its response head past the 2-second stall limit; the second sends one
// byte of body and then goes silent. Both must fail and remove the earlier page.
TEST_F(DownloadTest, AbandonsAServerThatStalls) {
  const Route silentHead{.target = "/slow-head", .body = "late", .delaySeconds = 30};
  const Route silentBody{
      .target = "/slow-body", .body = Pieces("abc"), .cutAfterBytes = 1, .stallSeconds = 30};
  server.SetRoutes({silentHead, silentBody});
  options.stallSeconds = 2;
  for (const char* target : {"/slow-head", "/slow-body"}) {
    test::WriteFileBytes(page, "earlier page");
    EXPECT_FALSE(Fetch(target)) << target;
    EXPECT_FALSE(std::filesystem::exists(page)) << target;
  }
}

// Named Threaded*: a second thread asks the download to stop while the
// server keeps it waiting for the response.
TEST_F(DownloadTest, ThreadedAStopRequestAbandonsTheTransfer) {
  server.SetRoutes({{.target = "/late", .body = "late", .delaySeconds = 20}});
  std::atomic<bool> stop{false};
  options.stop = &stop;
  // The stopper waits until the server has seen the request, so stop is set while the download
  // waits out the 20-second delay.
  std::thread stopper([&] {
    while (server.Requests().empty()) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    stop = true;
  });
  test::WriteFileBytes(page, "earlier page");
  EXPECT_FALSE(Fetch("/late"));
  stopper.join();
  EXPECT_FALSE(std::filesystem::exists(page));
  // Not stopped, the same options download as before.
  stop = false;
  server.SetRoutes({{.target = "/late", .body = "now"}});
  EXPECT_TRUE(Fetch("/late"));
  EXPECT_EQ(test::ReadFileBytes(page), "now");
}

TEST_F(DownloadTest, RemovesABodyCutShortByTheServer) {
  // Only 500 of the 900 body bytes arrive before the server cuts the connection.
  server.SetRoutes({{.target = "/cut", .body = Pieces("abc"), .cutAfterBytes = 500}});

  EXPECT_FALSE(Fetch("/cut"));
  EXPECT_FALSE(std::filesystem::exists(page));
}

TEST_F(DownloadTest, AbandonsABodyOverTheCap) {
  // The cap is inclusive: exactly 1000 bytes succeed and 1001 fail. The over-cap body is trickled,
  // so the cap holds across many small reads.
  options.maxBodyBytes = 1000;
  Serve("/at-cap", std::string(1000, 'a'));
  EXPECT_TRUE(Fetch("/at-cap"));
  EXPECT_EQ(ReadFileBytes(page).size(), 1000u);

  Serve("/over-cap", std::string(1001, 'a'), 64);
  EXPECT_FALSE(Fetch("/over-cap"));
  EXPECT_FALSE(std::filesystem::exists(page));
}

TEST_F(DownloadTest, StillTransfersWhenTheFileCannotBeCreated) {
  Serve("/page", "text");
  const auto unreachable = dir / "no-such-folder" / "tmp.dat";
  // The transfer itself succeeds, so the result is true even though no file could be written.
  EXPECT_TRUE(DownloadToFile(server.Url("/page"), unreachable, options));
  EXPECT_FALSE(std::filesystem::exists(unreachable));

  // A folder in the file's place is neither removed nor written to.
  std::filesystem::create_directory(page);
  EXPECT_TRUE(Fetch("/page"));
  EXPECT_TRUE(std::filesystem::is_directory(page));
  // Both downloads reached the server, so the transfer ran even when its output could not be
  // stored.
  EXPECT_EQ(server.Requests().size(), 2u);
}

// One downloader for a run of pages: one connection for them all, and each
// download keeps the outcome that a download of its own would have.
TEST_F(DownloadTest, AKeptAliveDownloaderReusesItsConnectionAndKeepsEveryOutcome) {
  server.SetRoutes({{.target = "/a", .body = "first"},
                    {.target = "/b", .body = "second"},
                    {.target = "/missing", .status = 404, .body = "not here"},
                    {.target = "/long", .body = "too long!"},
                    {.target = "/cut", .body = Pieces("abc"), .cutAfterBytes = 500}});
  // "too long!" is 9 bytes, one over this cap of 8.
  options.maxBodyBytes = 8;
  PageDownloader downloader(options);
  EXPECT_TRUE(downloader.Download(server.Url("/a"), page));
  EXPECT_EQ(ReadFileBytes(page), "first");
  EXPECT_TRUE(downloader.Download(server.Url("/missing"), page));
  EXPECT_EQ(ReadFileBytes(page), "not here");
  EXPECT_TRUE(downloader.Download(server.Url("/b"), page));
  EXPECT_EQ(ReadFileBytes(page), "second");
  // Three downloads, the 404 among them, share one connection.
  EXPECT_EQ(server.ConnectionCount(), 1u);

  // A body over the cap, then one cut short (the server closes that
  // connection): no page is left, and the next download still succeeds.
  EXPECT_FALSE(downloader.Download(server.Url("/long"), page));
  EXPECT_FALSE(std::filesystem::exists(page));
  // A second downloader is built with a larger cap so that /cut (500 of 900 bytes) fails because
  // it was cut short, not because it is over the cap; the first downloader keeps the cap it was
  // built with.
  options.maxBodyBytes = 1000;
  PageDownloader second(options);
  EXPECT_TRUE(second.Download(server.Url("/a"), page));
  test::WriteFileBytes(page, "earlier page");
  EXPECT_FALSE(second.Download(server.Url("/cut"), page));
  EXPECT_FALSE(std::filesystem::exists(page));
  EXPECT_TRUE(second.Download(server.Url("/b"), page));
  EXPECT_EQ(ReadFileBytes(page), "second");

  // A server that is gone: the download fails and leaves no page.
  const std::string closed = "https://127.0.0.1:" + std::to_string(test::ClosedLocalPort()) + "/a";
  test::WriteFileBytes(page, "earlier page");
  EXPECT_FALSE(second.Download(closed, page));
  EXPECT_FALSE(std::filesystem::exists(page));
}

// The route table of the test server, as later tests of the site pages use it.
TEST_F(DownloadTest, ServerPicksRoutesByTargetThenPathThenPrefix) {
  test::TempDir fixtures;
  std::filesystem::create_directory(fixtures / "questions");
  test::WriteFileBytes(fixtures / "questions" / "q17", "question 17");
  test::WriteFileBytes(fixtures / "search.html", "search page");
  const Route exact{.target = "/search?p=a", .body = "exact"};
  const Route anyQuery{.target = "/search", .file = fixtures / "search.html"};
  // A "*" target maps the rest of the path to a file in dir. A missing file, or an encoded "../"
  // aimed outside the folder, gets the server's "no route" body.
  const Route folder{.target = "/qa/question_detail/*", .dir = fixtures / "questions"};
  const Route shorter{.target = "/qa/*", .body = "shorter prefix"};
  server.SetRoutes({exact, anyQuery, folder, shorter});

  const std::pair<std::string, std::string> cases[] = {
      {"/search?p=a", "exact"},
      {"/search?p=b", "search page"},
      {"/qa/question_detail/q17", "question 17"},
      {"/qa/question_detail/q18", "no route for /qa/question_detail/q18"},
      {"/qa/question_detail/..%2Fsearch.html", "no route for /qa/question_detail/..%2Fsearch.html"},
      {"/qa/other", "shorter prefix"},
      {"/elsewhere", "no route for /elsewhere"},
  };
  for (const auto& [target, body] : cases) {
    // Every fetch is true, because the server always answers, even with its "no route" body.
    EXPECT_TRUE(Fetch(target)) << target;
    EXPECT_EQ(ReadFileBytes(page), body) << target;
  }
}

TEST_F(DownloadTest, SendsTheBrowserIdentityExactly) {
  Serve("/search?p=%E7%8C%AB&b=1", "ok");
  ASSERT_TRUE(Fetch("/search?p=%E7%8C%AB&b=1"));

  // The header block's length is fixed at 144 bytes, and the header lines below must match it
  // exactly and in this order.
  EXPECT_EQ(std::strlen(kRequestHeaderBlock), 144u);
  const auto requests = server.Requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].Header("user-agent"), std::string(kUserAgent));
  EXPECT_EQ(requests[0].requestLine, "GET /search?p=%E7%8C%AB&b=1 HTTP/1.1");
  EXPECT_THAT(requests[0].headerLines,
              ::testing::ElementsAre(
                  "Host: " + server.host(),
                  "User-Agent: Mozilla/5.0 (Windows NT 10.0; Win64; x64; rv:80.0) "
                  "Gecko/20100101 Firefox/80.0",
                  "Accept: text/html,application/xhtml+xml,application/xml;q=0.9,*/*;q=0.8",
                  "Accept-Language: ja-JP", "Connection: Keep-Alive", "Accept-Encoding: none"));
}

TEST_F(DownloadTest, IgnoresProxySettingsInTheEnvironment) {
  const std::string deadProxy = "http://127.0.0.1:" + std::to_string(test::ClosedLocalPort());
  test::ScopedEnv env;
  // Every proxy variable points at a closed port, so a download that used any of them would fail.
  for (const char* name : {"https_proxy", "HTTPS_PROXY", "http_proxy", "all_proxy", "ALL_PROXY"})
    env.Set(name, deadProxy);
  env.Unset("no_proxy");
  env.Unset("NO_PROXY");
  Serve("/page", "direct");

  ASSERT_TRUE(Fetch("/page"));
  EXPECT_EQ(ReadFileBytes(page), "direct");
}

}  // namespace
}  // namespace gleanory
