/*
 * Counts each side's points in equal steps, starting from zero.
 */
#include "players/Board.h"

void Board::OnStart() {
  AIplusPoint = 0;
  playerPlusPoint = 0;
}

int Board::SetUpPlayerPoint() { return playerPlusPoint += kPointStep; }

int Board::SetUpAIPoint() { return AIplusPoint += kPointStep; }
