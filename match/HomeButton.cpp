/*
 * A press writes one flag on the injected manager, so injection must come before any click.
 */
#include "match/HomeButton.h"

#include "engine/di/Injector.h"
#include "match/GameStateManager.h"

namespace Halvex {

void HomeButton::Inject(engine::Injector& in) { in.Required(gameStateManager, "gameStateManager"); }

void HomeButton::OnClick() { gameStateManager->alreadyDiedThisGame = false; }

}  // namespace Halvex
