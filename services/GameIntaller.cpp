/*
 * Registers the match scene's shared components with the injection container, one call per
 * component type. The calls only declare bindings on the container that is passed in; the
 * installer itself keeps no state.
 */
#include "services/GameIntaller.h"

#include "engine/core/Scene.h"
#include "engine/di/Injector.h"
#include "match/GameStateManager.h"
#include "match/TutorialManager.h"
#include "music/MusicManager.h"
#include "music/RhythmizationManager.h"
#include "players/Board.h"
#include "players/BoardViev.h"
#include "players/CharacterAnimation.h"
#include "players/MoveAIPaddle.h"
#include "players/PaddleController.h"
#include "presentation/BallEffects.h"
#include "presentation/FansDanceAnimation.h"
#include "presentation/SFXManager.h"
#include "progress/EffectTrigger.h"
#include "rally/PathManager.h"
#include "rally/SpawnManager.h"

namespace Halvex {

// Each binding is chosen by type alone, with no name given. The ad and analytics services are not
// among them; ApplicationActions asks for those as optional. A further shared component needs its
// header included above and its own line here.
void GameIntaller::InstallBindings(engine::Injector& container) const {
  container.BindComponent<RhythmizationManager>();
  container.BindComponent<GameStateManager>();
  container.BindComponent<TutorialManager>();
  container.BindComponent<SpawnManager>();
  container.BindComponent<MusicManager>();
  container.BindComponent<PathManager>();
  container.BindComponent<MoveAIPaddle>();
  container.BindComponent<EffectTrigger>();
  container.BindComponent<Board>();
  container.BindComponent<BoardViev>();
  container.BindComponent<CharacterAnimation>();
  container.BindComponent<BallEffects>();
  container.BindComponent<FansDanceAnimation>();
  container.BindComponent<SFXManager>();
  container.BindComponent<PaddleController>();
}

}  // namespace Halvex
