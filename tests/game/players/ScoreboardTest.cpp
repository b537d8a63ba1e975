/*
 * Checks that the score counters and the texts on the board change separately: a counter step
 * returns the new total, and the text shows it once the matching Change call is made.
 */
#include <gtest/gtest.h>

#include "engine/ui/UIText.h"
#include "players/Board.h"
#include "players/BoardViev.h"
#include "tests/game/support/MatchScene.h"

namespace testing_match {
namespace {

class ScoreboardTest : public MatchSceneTest {
 protected:
  Board& counters() const { return *board().board; }
  const std::string& playerText() const { return board().playerScore->text(); }
  const std::string& opponentText() const { return board().AIScore->text(); }
};

TEST_F(ScoreboardTest, BothTextsReadZeroAtTheStartAndThePlayerScoresFifteenAStep) {
  LoadMatch();
  EXPECT_EQ(playerText(), "0");
  EXPECT_EQ(opponentText(), "0");
  EXPECT_EQ(counters().SetUpPlayerPoint(), 15);
  EXPECT_EQ(counters().SetUpPlayerPoint(), 30);
  EXPECT_EQ(counters().SetUpPlayerPoint(), 45);
  EXPECT_EQ(counters().SetUpAIPoint(), 15);
  EXPECT_EQ(playerText(), "0") << "the texts are written at the start only";
  board().ChangePlayerScore();
  board().ChangeAIScore();
  EXPECT_EQ(playerText(), "45");
  EXPECT_EQ(opponentText(), "15");
}

TEST_F(ScoreboardTest, AFirstFailureShowsFortyFiveForTheOpponentWhateverItsCounterHolds) {
  LoadMatch();
  counters().SetUpAIPoint();
  // The counter stands at 15 here, so a text built from it would read 15; the failure writes its
  // own fixed text and leaves the counter and the player's text alone.
  gsm().GameDie();
  EXPECT_EQ(opponentText(), ":  45");
  EXPECT_EQ(counters().AIplusPoint, 15);
  EXPECT_EQ(playerText(), "0");
}

}  // namespace
}  // namespace testing_match
