/*
 * Exercises both ways WebRequest fetches something: ReadLocal, which returns its WebResult
 * directly, and Get, which returns a pending request to be polled. The HTTP cases run against
 * servers in the same process on the loopback address, whose handler decides whether to answer,
 * stay silent or hold the answer back until a flag is set. Waiting is bounded by a deadline,
 * through AwaitDone or a loop of the test's own, so a stuck transfer fails a test instead of
 * hanging it. The last test takes the result through an engine routine and checks the frame and
 * the thread it arrives on.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/core/Engine.h"
#include "engine/base/Log.h"
#include "engine/platform/WebRequest.h"
#include "tests/engine/web/LocalHttpServer.h"

namespace {

using engine::PendingRequest;
using engine::WebRequest;
using engine::WebResult;
using ::testing::HasSubstr;
using webtest::LocalHttpServer;
using Clock = std::chrono::steady_clock;

// Polls (as a frame would) until the request is over or `limit` has passed.
bool AwaitDone(const PendingRequest& pending, std::chrono::seconds limit = std::chrono::seconds(10)) {
  const auto deadline = Clock::now() + limit;
  while (!pending.Done() && Clock::now() < deadline) std::this_thread::sleep_for(std::chrono::milliseconds(2));
  // Asked once more after the loop, so a request that finishes during the last sleep still counts
  // as done.
  return pending.Done();
}

// ---------------------------------------------------------------------------------------------
// Local files

class WebReadLocalTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // One folder per test: ctest runs the tests side by side.
    folder = std::filesystem::path(RB_TEST_BINARY_DIR) / "web-read-local" /
             ::testing::UnitTest::GetInstance()->current_test_info()->name() / "streaming assets";
    // The last folder's name holds a space, so that a file URL to it has something to escape.
    std::filesystem::create_directories(folder);
    file = folder / "ids.json";
    std::ofstream(file, std::ios::binary) << contents;
  }
  // Removes the parent, which is the folder named after the test; removing only "streaming assets"
  // would leave that one behind.
  void TearDown() override { std::filesystem::remove_all(folder.parent_path()); }

  // Bytes a text-mode or C-string read would mangle: UTF-8, CR LF and a NUL.
  static constexpr char kBytes[] = "{\"ids\": [\"\xc3\xa9t\xc3\xa9\"]}\r\n\0end";
  // The length is passed explicitly because a string built from the bare pointer would end at the
  // NUL inside; the minus one drops the literal's own terminator.
  const std::string contents{kBytes, sizeof kBytes - 1};
  std::filesystem::path folder, file;
};

TEST_F(WebReadLocalTest, ReadsTheWholeFileByPathOrFileUrl) {
  const std::string path = file.string();
  std::string escaped = "file://" + path;
  // 16 is the length of "streaming assets", so exactly the folder name is swapped for its escaped
  // form.
  escaped.replace(escaped.find("streaming assets"), 16, "streaming%20assets");
  // A plain path, a URL with a raw space, one with an upper-case scheme and the host localhost,
  // and one with %20 must all give the same bytes.
  for (const std::string& where : {path, "file://" + path, "FILE://localhost" + path, escaped}) {
    SCOPED_TRACE(where);
    const WebResult r = WebRequest::ReadLocal(where);
    EXPECT_TRUE(r.success) << r.error;
    EXPECT_EQ(r.body, contents);
    EXPECT_EQ(r.error, "");
  }
}

TEST_F(WebReadLocalTest, AMissingOrUnreadableFileIsAnErrorNamingIt) {
  const std::string missing = (folder / "missing.json").string();
  struct Case {
    std::string where, named;
  };
  // Each case pairs what is asked for with the text its error must contain. A URL for a missing
  // file is reported by its path, one with another host by that host, and "ids%2" ends in an
  // escape that lacks its second hex digit.
  const Case cases[] = {
      {missing, missing},
      {"file://" + missing, missing},
      {folder.string(), folder.string()},  // a folder is no file
      {"file://example.com" + file.string(), "example.com"},
      {"file://" + folder.string() + "/ids%2", "ids%2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    // A new capture for each case, so the single warning expected below can only come from this
    // read.
    engine::LogCapture log;
    const WebResult r = WebRequest::ReadLocal(c.where);
    EXPECT_FALSE(r.success);
    EXPECT_EQ(r.body, "");
    EXPECT_THAT(r.error, HasSubstr(c.named));
    ASSERT_EQ(log.Warnings().size(), 1u);
    EXPECT_THAT(log.Warnings()[0], HasSubstr("WEB:"));
    EXPECT_THAT(log.Warnings()[0], HasSubstr(c.named));
  }
}

// ---------------------------------------------------------------------------------------------
// HTTP GET against servers of our own on 127.0.0.1

TEST(WebGetTest, AReachableServerAnswersWithItsStatusAndBody) {
  struct Case {
    int status;
    std::string body;
    bool success;
  };
  // A 404 is still a complete exchange: success is false and the error names the status, yet
  // statusCode and body are delivered as they are for a 200.
  for (const Case& c : {Case{200, "{\"song\": 7}", true}, Case{404, "no such song", false}}) {
    SCOPED_TRACE(c.status);
    LocalHttpServer server(webtest::Answer(c.status, c.body));
    ASSERT_TRUE(server.ok());
    auto pending = WebRequest::Get(server.Url("/songs/7?x=1"), 5.0);
    ASSERT_TRUE(AwaitDone(*pending));
    const WebResult& r = pending->result();
    EXPECT_EQ(r.success, c.success) << r.error;
    EXPECT_EQ(r.statusCode, c.status);
    EXPECT_EQ(r.body, c.body);
    if (c.success) {
      EXPECT_EQ(r.error, "");
    } else {
      EXPECT_THAT(r.error, HasSubstr("404"));
    }
    // The server stores the head before it calls the handler, so the head is there once the answer
    // has arrived. A count of one also shows that the request was not repeated.
    ASSERT_EQ(server.heads().size(), 1u);
    EXPECT_THAT(server.heads()[0], ::testing::StartsWith("GET /songs/7?x=1 HTTP/1.1\r\n"));
  }
}

TEST(WebGetTest, ARefusedConnectionIsAnError) {
  int port = 0;
  const int bound = webtest::BoundSocket(false, port);  // held but not listening: connects are refused
  ASSERT_GE(bound, 0);
  // The socket stays bound until the transfer is over; closed earlier, its port could go to
  // another program that accepts the connection.
  auto pending = WebRequest::Get("http://127.0.0.1:" + std::to_string(port) + "/", 5.0);
  ASSERT_TRUE(AwaitDone(*pending));
  ::close(bound);
  const WebResult& r = pending->result();
  EXPECT_FALSE(r.success);
  // Zero stands for "no HTTP status received", as opposed to an answer with an error status.
  EXPECT_EQ(r.statusCode, 0);
  EXPECT_EQ(r.body, "");
  EXPECT_THAT(r.error, HasSubstr(std::to_string(port)));
}

TEST(WebGetTest, AServerThatNeverAnswersTimesOut) {
  LocalHttpServer server(webtest::Silent());
  ASSERT_TRUE(server.ok());
  const auto start = Clock::now();
  auto pending = WebRequest::Get(server.Url("/slow"), 0.5);
  EXPECT_FALSE(pending->Done()) << "the transfer runs on its own thread";
  ASSERT_TRUE(AwaitDone(*pending));
  const double waited = std::chrono::duration<double>(Clock::now() - start).count();
  const WebResult& r = pending->result();
  EXPECT_FALSE(r.success);
  EXPECT_EQ(r.statusCode, 0);
  EXPECT_THAT(r.error, HasSubstr("/slow"));
  // The bound is a little under the 0.5 s timeout to leave room for timer differences; the upper
  // bound is AwaitDone's limit.
  EXPECT_GE(waited, 0.4) << "it gave up before its timeout";
  EXPECT_EQ(server.connections(), 1);
}

TEST(WebGetTest, ABadHttpUrlIsTheTransfersError) {
  // The scheme is an accepted one but no host follows, so the failure is awaited like that of any
  // other transfer.
  auto pending = WebRequest::Get("http://", 5.0);
  ASSERT_TRUE(AwaitDone(*pending));
  EXPECT_FALSE(pending->result().success);
  EXPECT_NE(pending->result().error, "");
}

TEST(WebGetTest, OnlyHttpAndHttpsUrlsGoOut) {
  LocalHttpServer server(webtest::Answer(200, "should not be asked"));
  ASSERT_TRUE(server.ok());
  const std::string hostPort = "127.0.0.1:" + std::to_string(server.port());
  // Compared again after each refused URL: an unchanged count shows that no worker was started for
  // it.
  const int workersBefore = PendingRequest::WorkersRunning();
  // "httpx" would pass a check that only looks for the prefix "http", and the leading space would
  // pass one that trims its input.
  for (const std::string& url :
       {"ftp://" + hostPort + "/", "gopher://" + hostPort + "/", hostPort + "/", std::string("file:///etc/hostname"),
        "httpx://" + hostPort + "/", " http://" + hostPort, std::string()}) {
    SCOPED_TRACE(url);
    auto pending = WebRequest::Get(url, 5.0);
    ASSERT_TRUE(pending->Done()) << "refused at once";
    EXPECT_FALSE(pending->result().success);
    EXPECT_THAT(pending->result().error, HasSubstr("http"));
    EXPECT_EQ(PendingRequest::WorkersRunning(), workersBefore);
  }
  EXPECT_EQ(server.connections(), 0);

  auto upper = WebRequest::Get("HTTP://" + hostPort + "/", 5.0);  // schemes ignore letter case
  ASSERT_TRUE(AwaitDone(*upper));
  EXPECT_TRUE(upper->result().success) << upper->result().error;
  EXPECT_EQ(server.connections(), 1);
}

TEST(WebGetTest, DroppingAPendingRequestLetsItsWorkerFinishSafely) {
  LocalHttpServer server(webtest::Silent());
  ASSERT_TRUE(server.ok());
  auto pending = WebRequest::Get(server.Url("/never"), 60.0);
  const auto deadline = Clock::now() + std::chrono::seconds(10);
  while (server.connections() == 0 && Clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  // The request must have reached the server before it is dropped, or the test would not cover a
  // transfer in progress.
  ASSERT_EQ(server.connections(), 1);
  pending.reset();  // long before its timeout
  // Shares the 10 s deadline set above, far below the request's 60 s timeout, so a count that
  // reaches zero in time can't be due to that timeout.
  while (PendingRequest::WorkersRunning() > 0 && Clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  EXPECT_EQ(PendingRequest::WorkersRunning(), 0) << "an abandoned transfer is given up, not run to its timeout";
}

// ---------------------------------------------------------------------------------------------
// Delivery through the engine's frame

// Fetches a URL in a routine and keeps what arrived and when.
class Fetcher : public engine::Component {
 public:
  // The URL is taken by value because a coroutine keeps its parameters in its own frame: a
  // reference to the caller's temporary string would dangle after the first suspension. The local
  // `pending` lives there too and keeps the request alive during the wait.
  engine::Routine Fetch(std::string url) {
    auto pending = WebRequest::Get(url, 5.0);
    co_await pending->Wait();
    result = pending->result();
    deliveredInFrame = time().frameCount();
    deliveredOn = std::this_thread::get_id();
  }
  WebResult result;
  // -1 means nothing has arrived yet; the test polls this field to learn when the routine has
  // resumed.
  std::int64_t deliveredInFrame = -1;
  std::thread::id deliveredOn;
};

TEST(WebGetTest, TheResultReachesARoutineWhileTheFramesGoOn) {
  // Declared before the server, so it is destroyed after it: the handler reads this flag on the
  // server's thread, which the server's destructor joins.
  std::atomic<bool> release{false};
  LocalHttpServer server([&release](int client, const std::string&) {
    // Bounded, so that the join in the server's destructor can't wait forever if the flag is never
    // set.
    const auto deadline = Clock::now() + std::chrono::seconds(10);
    while (!release && Clock::now() < deadline) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    webtest::SendAll(client, webtest::Response(200, "rally"));
  });
  ASSERT_TRUE(server.ok());

  engine::Engine e;
  e.RegisterScene("menu", [](engine::Scene& s) { s.CreateObject("net").AddComponent<Fetcher>(); });
  e.LoadSceneNow("menu");
  Fetcher* fetcher = e.scene()->FindFirst<Fetcher>();
  fetcher->StartRoutine(fetcher->Fetch(server.Url("/ids")));

  e.RunFrames(20);  // the server holds its answer: the frames must not wait for it
  EXPECT_EQ(fetcher->deliveredInFrame, -1);
  release = true;
  const auto deadline = Clock::now() + std::chrono::seconds(10);
  while (fetcher->deliveredInFrame < 0 && Clock::now() < deadline) {
    e.RunFrames(1);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  // The first 20 frames ran while the answer was held back, so delivery has to fall in a later
  // one.
  ASSERT_GT(fetcher->deliveredInFrame, 20);
  EXPECT_TRUE(fetcher->result.success) << fetcher->result.error;
  EXPECT_EQ(fetcher->result.body, "rally");
  // The routine resumed on the thread that calls RunFrames, not on the transfer's worker.
  EXPECT_EQ(fetcher->deliveredOn, std::this_thread::get_id());
}

}  // namespace
