/*
 * Keeps no match state itself; a click hands the finish to the injected game state manager.
 */
#include "match/WinButton.h"

#include "engine/di/Injector.h"
#include "match/GameStateManager.h"

namespace Halvex {

void WinButton::Inject(engine::Injector& in) { in.Required(gameStateManager, "gameStateManager"); }

void WinButton::OnClick() { gameStateManager->GameFinish(); }

}  // namespace Halvex
