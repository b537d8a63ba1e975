/*
 * Checks the connectivity probe against small HTTP servers on the local machine, so no outside
 * network is needed. A check is a routine: the listener starts it, frames carry it forward, and it
 * hands one bool to its callback, true when the probe address was fetched. Requests take real time
 * while frames are told a fixed step, so waits for answers are measured by a steady clock. The
 * settings that supply the address and time limit are checked last, from files.
 */
#include "services/CustomEventListener.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/base/Log.h"
#include "tests/engine/web/LocalHttpServer.h"
#include "tests/game/data/DataTestFiles.h"

namespace {

using Zephra::Framework::CustomEventListener;
using Clock = std::chrono::steady_clock;

// A scene holding one listener whose probe is `address`; frames run against the real clock
// while a request is in flight, as the game's loop would.
class ConnectivityTest : public ::testing::Test {
 protected:
  // Loading the scene again under the same name replaces the old listener, so the returned
  // reference holds only until the next call.
  CustomEventListener& Listener(const std::string& address, double timeoutSeconds = 5.0) {
    engine.RegisterScene("check", [this, address, timeoutSeconds](engine::Scene& scene) {
      listener = &scene.CreateObject("connectivity")
                      .AddComponent<CustomEventListener>(ConnectivitySettings{address, timeoutSeconds});
    });
    engine.LoadSceneNow("check");
    return *listener;
  }
  void Check(std::vector<bool>& answers) {
    // `answers` is captured by reference and filled during later frames, so it must outlive the
    // routine.
    listener->StartRoutine(listener->CheckInternetConnection([&answers](bool online) { answers.push_back(online); }));
  }
  // Runs frames until `count` answers came or `limit` passed; the seconds it took.
  double RunUntil(const std::vector<bool>& answers, std::size_t count, double limit = 15.0) {
    const auto start = Clock::now();
    auto seconds = [&] { return std::chrono::duration<double>(Clock::now() - start).count(); };
    while (answers.size() < count && seconds() < limit) {
      engine.RunFrames(1, 1.0 / 60.0);
      // The pause lets the request get on in real time instead of spinning through frames.
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return seconds();
  }

  engine::LogCapture capture;
  engine::Engine engine;
  CustomEventListener* listener = nullptr;
};

TEST_F(ConnectivityTest, TheAnswerIsWhetherTheProbeWasFetched) {
  webtest::LocalHttpServer ok(webtest::Answer(200, "<html>hello</html>"));
  webtest::LocalHttpServer broken(webtest::Answer(503, "down"));
  int refusedPort = 0;
  const int closed = webtest::BoundSocket(false, refusedPort);  // bound, not listening: refused
  ASSERT_TRUE(ok.ok() && broken.ok() && closed >= 0);
  struct Case {
    std::string address;
    bool online;
  };
  // A 503 counts as offline although a server answered: only a successful fetch gives true.
  const Case cases[] = {
      {ok.Url("/"), true},
      {broken.Url("/"), false},
      {"http://127.0.0.1:" + std::to_string(refusedPort) + "/", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.address);
    Listener(c.address);
    std::vector<bool> answers;
    Check(answers);
    RunUntil(answers, 1);
    // Runs on after the answer, so that a second one for the same check would be caught.
    engine.RunSeconds(0.2, 1.0 / 60.0);
    EXPECT_EQ(answers, std::vector<bool>{c.online}) << "one answer per check";
  }
  ::close(closed);
}

TEST_F(ConnectivityTest, AProbeThatNeverAnswersGivesFalseAfterTheTimeout) {
  webtest::LocalHttpServer silent(webtest::Silent());
  ASSERT_TRUE(silent.ok());
  Listener(silent.Url("/"), 0.5);
  std::vector<bool> answers;
  Check(answers);
  const double took = RunUntil(answers, 1);
  EXPECT_EQ(answers, std::vector<bool>{false});
  // The limit runs in real time: 0.5 s of engine time would be over in 30 frames, which need far
  // less than 0.45 s here.
  EXPECT_GE(took, 0.45);
  EXPECT_LT(took, 5.0) << "the time limit, not the test's own, ended the wait";
}

TEST_F(ConnectivityTest, SeveralChecksEachAnswerOnceAndAnUnstartedOneAsksNothing) {
  webtest::LocalHttpServer ok(webtest::Answer(200, "up"));
  ASSERT_TRUE(ok.ok());
  Listener(ok.Url("/"));
  std::vector<bool> answers;
  // Making the routine runs none of it; the request goes out only once StartRoutine gets it.
  engine::Routine never = listener->CheckInternetConnection([&answers](bool online) { answers.push_back(online); });
  engine.RunSeconds(0.3, 1.0 / 60.0);
  EXPECT_EQ(ok.connections(), 0) << "a routine that is not started makes no request";
  Check(answers);
  Check(answers);
  RunUntil(answers, 2);
  engine.RunSeconds(0.2, 1.0 / 60.0);
  EXPECT_EQ(answers, (std::vector<bool>{true, true}));
  // Two connections, as the checks share neither request nor answer.
  EXPECT_EQ(ok.connections(), 2);
}

TEST(ConnectivitySettingsTest, AGoodFileAndBadOnes) {
  datatest::TempFolder folder;
  struct Case {
    const char* text;
    bool good;
  };
  // Both fields are required, with no default for the time limit; 10 s is accepted, while 0 and
  // 1000 fall outside the allowed range.
  const Case cases[] = {
      {R"({"probeAddress": "http://www.example.com/", "timeoutSeconds": 10})", true},
      {R"({"probeAddress": "ftp://example.com/", "timeoutSeconds": 10})", false},
      {R"({"timeoutSeconds": 10})", false},
      {R"({"probeAddress": "http://www.example.com/", "timeoutSeconds": 0})", false},
      {R"({"probeAddress": "http://www.example.com/", "timeoutSeconds": 1000})", false},
      {R"({"probeAddress": "http://www.example.com/"})", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::string error;
    const auto settings = ConnectivitySettings::Load(folder.Write("connectivity.json", c.text), &error);
    EXPECT_EQ(settings.has_value(), c.good) << error;
    if (!c.good) {
      EXPECT_THAT(error, ::testing::HasSubstr("connectivity.json"));
    }
  }
}

}  // namespace
