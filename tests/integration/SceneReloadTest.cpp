// Reloading the match scene (home, replay, a new song) leaves the event hub as it found it: the
// old scene's components leave every list they joined, and the new scene's join once.
#include "match/EventsProvider.h"
#include "match/GameStateManager.h"
#include "scene/calibration/ClickSongWriter.h"
#include "tests/integration/HeadlessRunFixture.h"

namespace integration {
namespace {

class SceneReloadTest : public HeadlessRunTest {};

std::vector<std::size_t> HubCounts() {
  return {EventsProvider::onSongDataChanged.Count(), EventsProvider::onSongStarted.Count(),
          EventsProvider::onGameEnd.Count(),         EventsProvider::onGameResume.Count(),
          EventsProvider::onLoading.Count(),         EventsProvider::onGameContinueClicked.Count(),
          EventsProvider::onNoThanksClicked.Count(), EventsProvider::onHideLoadingScreen.Count(),
          EventsProvider::onGameProgress.Count()};
}

TEST_F(SceneReloadTest, EveryReloadLeavesTheHubsSubscriberCountsAsAtSceneStart) {
  HeadlessRun run(Options(WriteSong("Reloads", ClickSongWriter::EvenOnsets(2.0f, 0.5f, 10.0f))));
  std::string error;
  ASSERT_TRUE(run.Load(&error)) << error;
  for (int i = 0; i < 60; ++i) run.Step();
  const auto atStart = HubCounts();
  ASSERT_GT(atStart[0], 0u) << "the music manager listens for the song";
  for (int reload = 0; reload < 5; ++reload) {
    SCOPED_TRACE("reload " + std::to_string(reload));
    const int loads = run.engine().sceneLoads();
    run.scene().FindOne<Halvex::GameStateManager>()->GameReset();
    for (int i = 0; i < 600 && run.engine().sceneLoads() == loads; ++i) run.Step();
    ASSERT_EQ(run.engine().sceneLoads(), loads + 1);
    for (int i = 0; i < 30; ++i) run.Step();
    EXPECT_EQ(HubCounts(), atStart);
  }
}

}  // namespace
}  // namespace integration
