// The flight chain: durations from the song's onsets with the previous destination's minimum,
// the cycle of destinations, the order in which the arrival report, the next flight and the hit
// listeners run, and the end of the song with its finishes and the finishing smash.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "match/EventsProvider.h"
#include "match/GameStateManager.h"
#include "rally/ObjectLogic.h"
#include "tests/game/rally/RallyScene.h"

namespace testing_rally {
namespace {

using DT = DestinationTargets;
using testing_match::HubListener;

constexpr double kFrame = 1.0 / 64.0;

class SpawnManagerTest : public RallySceneTest {
 protected:
  void SetUp() override {
    RallySceneTest::SetUp();
    gameData.godMode = true;
    gameData.musicDelayAtStart = 0.0f;
    gameData.serveDelay = 1.0f;
    gameData.toPlayer = 0.2f;
    gameData.toFloorFromPlayer = 0.1f;
    gameData.toAI = 0.3f;
    gameData.toFloorFromAi = 0.35f;
  }

  // Loads the scene with the searches scripted, records the finish announcements, and launches
  // the first flight as the rhythm walk does.
  void LaunchScripted(std::vector<float> answers) {
    LoadRally();
    spawnManager().answers.assign(answers.begin(), answers.end());
    gsm().OnGameFinish([this] { finishAnnouncedAt.push_back(now()); });
    spawnManager().ManageObjectsOnBeat(0.0f);
  }

  // Runs until the smash has replaced the flight under way; returns its game time.
  double RunUntilSmash() {
    RunUntil([&] { return ball().waypoints.back().z == 42.0f; }, 64 * 10);
    return now();
  }

  std::vector<DT> Targets(std::size_t from = 0) const {
    std::vector<DT> targets;
    for (std::size_t i = from; i < flights.size(); ++i) targets.push_back(flights[i].target);
    return targets;
  }
  std::vector<float> Durations(std::size_t from = 0) const {
    std::vector<float> durations;
    for (std::size_t i = from; i < flights.size(); ++i) durations.push_back(flights[i].duration);
    return durations;
  }

  std::vector<double> finishAnnouncedAt;
};

TEST_F(SpawnManagerTest, EachFlightLandsOnTheFirstOnsetBeyondThePreviousDestinationsMinimum) {
  // Launch at 1.5; every later onset pair is a decoy just inside the minimum, then the onset the
  // flight must land on.
  songList = {testing_match::MakeSong(
      "minimums", {1.5f, 1.95f, 2.3f, 2.45f, 2.65f, 2.9f, 3.15f, 3.4f, 3.5f, 3.7f, 4.5f, 5.0f}, 6.0)};
  LoadRally();
  StartSong(songList[0]);
  RunUntil([&] { return flights.size() >= 6; }, 64 * 6);
  // The serve, with the scene's first minimum of 0.5 s (not the 0.45 s to 1.95).
  EXPECT_EQ(flights[0].target, DT::FromPlayerMiddle);
  EXPECT_NEAR(flights[0].duration, 0.8f, 0.02f);
  // Game time runs ahead of the song clock by the moment the song was set up; the serve leaves
  // on the onset at 1.5.
  const double songStart = flights[0].startedAt - 1.5;
  // Each later flight: the landing onset minus the audio position at its start.
  const struct {
    DT target;
    float landsOn;
    const char* minimum;
  } expected[] = {
      {DT::AI, 2.45f, "toFloorFromPlayer 0.1"},
      {DT::FromAIMiddle, 2.9f, "toAI 0.3"},
      {DT::Player, 3.4f, "toFloorFromAi 0.35"},
      {DT::FromPlayerMiddle, 3.7f, "toPlayer 0.2"},
  };
  for (std::size_t i = 0; i < std::size(expected); ++i) {
    SCOPED_TRACE(expected[i].minimum);
    const Flight& flight = flights[i + 1];
    EXPECT_EQ(flight.target, expected[i].target);
    EXPECT_NEAR(flight.startedAt - songStart + flight.duration, expected[i].landsOn, 0.02);
  }
}

TEST_F(SpawnManagerTest, TheArrivalReportComesBeforeTheNextFlightAndHitListenersSeeItsDuration) {
  std::vector<std::string> heard;
  std::vector<float> timeHeard;
  struct Report {
    engine::Vec3 position;
    DT target;
    std::size_t flightsStarted;
  };
  std::vector<Report> reports;
  HubListener<float> progress(EventsProvider::onGameProgress);
  LoadRally();
  auto listen = [&](const char* name) {
    return [&, name] {
      heard.push_back(name);
      timeHeard.push_back(spawnManager().animationTime);
    };
  };
  gsm().OnPlayerHitInvoke(listen("player"));
  gsm().OnAIHitInvoke(listen("ai"));
  gsm().OnFloorFromPlayerHitInvoke(listen("opponent half"));
  gsm().OnFloorFromAIHitInvoke(listen("own half"));
  spawnManager().onAnimationComplete.Subscribe(this, 0, [&](engine::Vec3 position, DT target) {
    reports.push_back({position, target, flights.size()});
  });
  const std::vector<float> durations{0.25f, 0.375f, 0.5f, 0.625f, 0.75f, 0.875f};
  spawnManager().answers.assign(durations.begin(), durations.end());
  spawnManager().ManageObjectsOnBeat(0.0f);
  RunUntil([&] { return flights.size() == durations.size(); });

  EXPECT_EQ(Targets(), (std::vector<DT>{DT::FromPlayerMiddle, DT::AI, DT::FromAIMiddle, DT::Player,
                                        DT::FromPlayerMiddle, DT::AI}));
  EXPECT_EQ(Durations(), durations);
  EXPECT_EQ(spawnManager().currentNumberOfSpawnedObjects, 6);
  EXPECT_EQ(progress.heard.size(), 6u) << "progress is reported once per flight";
  // The serve's hit hears the first flight; every arrival's listener hears the following one.
  EXPECT_EQ(heard, (std::vector<std::string>{"player", "opponent half", "ai", "own half", "player", "opponent half"}));
  EXPECT_EQ(timeHeard, (std::vector<float>{0.25f, 0.375f, 0.5f, 0.625f, 0.75f, 0.875f}));
  ASSERT_EQ(reports.size(), 5u);
  for (std::size_t i = 0; i < reports.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(reports[i].target, flights[i].target);
    EXPECT_NEAR(glm::distance(reports[i].position, flights[i].destination), 0.0f, 1e-4f);
    EXPECT_EQ(reports[i].flightsStarted, i + 1) << "reported before the next flight starts";
  }
  // One exchange from one layout: both bounces lie between the paddle x and the opponent x
  // (the serve leaves from the centre line).
  const float opponentX = flights[1].destination.x;
  const float paddleX = flights[3].destination.x;
  EXPECT_FLOAT_EQ(flights[0].destination.x, opponentX * 0.75f);
  EXPECT_FLOAT_EQ(flights[2].destination.x, paddleX + (opponentX - paddleX) * 0.25f);
  const float depths[] = {30.0f, 40.0f, 10.0f, 0.0f};
  for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(flights[i].destination.z, depths[i]);
}

TEST_F(SpawnManagerTest, OnlyTheExactNoOnsetAnswerEndsTheSong) {
  for (float answer : {998.99f, 999.01f, 1.0e6f, 999.0f}) {
    SCOPED_TRACE(answer);
    finishAnnouncedAt.clear();
    LaunchScripted({0.25f, 0.25f, 0.25f, answer});
    RunUntil([&] { return flights.size() == 4; });
    ASSERT_EQ(flights[3].target, DT::Player);
    if (answer == 999.0f) {
      EXPECT_EQ(flights[3].duration, 0.5f);
      EXPECT_EQ(finishAnnouncedAt.size(), 1u);
      EXPECT_TRUE(spawnManager().endGame);
    } else {
      EXPECT_EQ(flights[3].duration, answer);
      EXPECT_TRUE(finishAnnouncedAt.empty());
      EXPECT_FALSE(spawnManager().endGame);
    }
  }
}

// Once no onset is left every search answers 999. The flights to the opponent and to the bounce
// on its half take 0.3 s; the first flight to the player's half or to the paddle starts the
// super-shot mode, and each such flight takes 0.5 s and schedules the finish; the player's next
// return is replaced by the smash.
TEST_F(SpawnManagerTest, TheEndOfTheSongClosesTheRallyWithTheSmash) {
  struct Case {
    DT dueAtTheEnd;
    int onsetsLeft;
    std::vector<DT> closing;
    std::vector<float> durations;
  };
  const Case cases[] = {
      {DT::Player, 3, {DT::Player, DT::FromPlayerMiddle}, {0.5f, 0.3f}},
      {DT::FromAIMiddle, 2, {DT::FromAIMiddle, DT::Player, DT::FromPlayerMiddle}, {0.5f, 0.5f, 0.3f}},
      {DT::AI, 1, {DT::AI, DT::FromAIMiddle, DT::Player, DT::FromPlayerMiddle}, {0.3f, 0.5f, 0.5f, 0.3f}},
      {DT::FromPlayerMiddle,
       4,
       {DT::FromPlayerMiddle, DT::AI, DT::FromAIMiddle, DT::Player, DT::FromPlayerMiddle},
       {0.3f, 0.3f, 0.5f, 0.5f, 0.3f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.dueAtTheEnd));
    finishAnnouncedAt.clear();
    HubListener<const EndGameData&> ends(EventsProvider::onGameEnd);
    std::vector<double> endedAt;
    EventsProvider::onGameEnd.Subscribe(this, 1, [&](const EndGameData&) { endedAt.push_back(now()); });
    LaunchScripted(std::vector<float>(static_cast<std::size_t>(c.onsetsLeft), 0.25f));

    RunUntil([&] { return flights.size() == static_cast<std::size_t>(c.onsetsLeft) + c.closing.size(); });
    EXPECT_EQ(scoreEffect().currentState(), "Gone");
    const Flight last = flights.back();
    const double smashAt = RunUntilSmash();
    EXPECT_EQ(scoreEffect().currentState(), "Pop") << "the score effect replays from its start";
    EXPECT_GE(smashAt - last.startedAt, 0.03);
    EXPECT_LT(smashAt - last.startedAt, 0.03 + kFrame);
    RunSeconds(8.0);
    EventsProvider::onGameEnd.Unsubscribe(this, 1);

    EXPECT_EQ(Targets(static_cast<std::size_t>(c.onsetsLeft)), c.closing);
    EXPECT_EQ(Durations(static_cast<std::size_t>(c.onsetsLeft)), c.durations);
    EXPECT_EQ(arrivals.size(), flights.size() - 1) << "the player's last return never arrives";
    EXPECT_TRUE(spawnManager().endGame);
    ASSERT_EQ(loser().lostAt.size(), 1u);
    EXPECT_NEAR(loser().lostAt[0] - smashAt, 1.0, kFrame);
    EXPECT_EQ(effects().calls().superShotSonicEffect, 1);

    // One finish per 0.5 s flight, announced as it starts and completed 6 s of game time later.
    std::vector<double> longFlightStarts;
    for (const Flight& flight : flights)
      if (flight.duration == 0.5f) longFlightStarts.push_back(flight.startedAt);
    ASSERT_EQ(finishAnnouncedAt, longFlightStarts);
    ASSERT_EQ(endedAt.size(), finishAnnouncedAt.size());
    for (std::size_t i = 0; i < endedAt.size(); ++i) {
      EXPECT_NEAR(endedAt[i] - finishAnnouncedAt[i], 6.0, 1e-9);
      EXPECT_EQ(std::get<0>(ends.heard[i]).reason, EndReason::completed);
    }
    if (finishAnnouncedAt.size() == 2) {
      EXPECT_NEAR(finishAnnouncedAt[1] - finishAnnouncedAt[0], 0.5, 1e-9);
    }
  }
}

TEST_F(SpawnManagerTest, DeveloperKeySMakesThePlayersNextReturnTheSmashWithoutFinishing) {
  HubListener<const EndGameData&> ends(EventsProvider::onGameEnd);
  LaunchScripted(std::vector<float>(8, 0.25f));
  PressKey(engine::Key::S);
  RunUntil([&] { return flights.size() == 5; });
  const double smashAt = RunUntilSmash();
  RunSeconds(8.0);
  EXPECT_EQ(Targets(),
            (std::vector<DT>{DT::FromPlayerMiddle, DT::AI, DT::FromAIMiddle, DT::Player, DT::FromPlayerMiddle}));
  EXPECT_EQ(Durations(), (std::vector<float>{0.25f, 0.25f, 0.25f, 0.5f, 0.25f}));
  EXPECT_GE(smashAt - flights.back().startedAt, 0.03);
  EXPECT_EQ(loser().lostAt.size(), 1u);
  EXPECT_TRUE(finishAnnouncedAt.empty());
  EXPECT_TRUE(ends.heard.empty());
  EXPECT_FALSE(spawnManager().endGame);
}

TEST_F(SpawnManagerTest, AMissIsHandledWithTheNextFlightUnderWayAndClearsTheTrash) {
  gameData.godMode = false;
  std::size_t flightsAtFailure = 0;
  EventsProvider::onGameEnd.Subscribe(this, 1, [&](const EndGameData&) { flightsAtFailure = flights.size(); });
  LaunchScripted(std::vector<float>(8, 0.25f));
  RunUntil([&] { return gsm().alreadyDiedThisGame; });
  EventsProvider::onGameEnd.Unsubscribe(this, 1);
  EXPECT_EQ(flightsAtFailure, 5u) << "the return after the miss had already started";
  RunFrames(1);
  EXPECT_EQ(trash().childCount(), 0u);
  EXPECT_EQ(engine.scene()->FindObject("scrap1"), nullptr);
  EXPECT_NE(engine.scene()->FindObject("trash"), nullptr) << "the container itself stays";
}

}  // namespace
}  // namespace testing_rally
