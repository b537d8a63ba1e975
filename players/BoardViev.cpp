/*
 * Copies the counters into the texts on request: the two Change methods read the board when
 * called, so a counter that changes later does not show until the next call. The helpers assert
 * first, naming the unset field and its object.
 */
#include "players/BoardViev.h"

#include <string>

#include "engine/base/Assert.h"
#include "engine/core/GameObject.h"
#include "engine/ui/UIText.h"
#include "players/Board.h"

namespace {

engine::UIText& Text(engine::UIText* text, const BoardViev& view, const char* field) {
  RB_ASSERT(text != nullptr, std::string("BoardViev.") + field + " not set on '" + view.gameObject().name() + "'");
  return *text;
}

const Board& Counters(const BoardViev& view) {
  RB_ASSERT(view.board != nullptr, "BoardViev.board not set on '" + view.gameObject().name() + "'");
  return *view.board;
}

}  // namespace

void BoardViev::OnStart() {
  ChangeAIScore();
  ChangePlayerScore();
}

void BoardViev::ChangeAIScore() {
  Text(AIScore, *this, "AIScore").SetText(std::to_string(Counters(*this).AIplusPoint));
}

void BoardViev::ChangePlayerScore() {
  Text(playerScore, *this, "playerScore").SetText(std::to_string(Counters(*this).playerPlusPoint));
}

// Reads no counter, so a ChangeAIScore call afterwards replaces the 45 with the counter's value.
void BoardViev::AIScoreAfterRestart() { Text(AIScore, *this, "AIScore").SetText(":  " + std::to_string(45)); }
