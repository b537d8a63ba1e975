/*
 * A click passes the title set in the scene straight on; finding the song is the manager's work.
 */
#include "match/StartButton.h"

#include "engine/di/Injector.h"
#include "match/GameStateManager.h"

namespace Halvex {

void StartButton::Inject(engine::Injector& in) { in.Required(gameStateManager, "gameStateManager"); }

void StartButton::OnClic() { gameStateManager->GameStartBySongTitle(gameTitle); }

}  // namespace Halvex
