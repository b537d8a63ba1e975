/*
 * Injection fills the manager pointer, and the click handler has an empty body.
 */
#include "match/LoseButton.h"

#include "engine/di/Injector.h"
#include "match/GameStateManager.h"

namespace Halvex {

void LoseButton::Inject(engine::Injector& in) { in.Required(gameStateManager, "gameStateManager"); }

void LoseButton::OnClick() {}

}  // namespace Halvex
