#include "rally/ObjectLogic.h"

#include "engine/base/Assert.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/di/Injector.h"
#include "engine/base/Log.h"
#include "engine/tween/TweenSystem.h"
#include "match/GameStateManager.h"
#include "presentation/BallEffects.h"
#include "rally/GameSettings.h"
#include "rally/ObjectCollisionsLogic.h"

namespace {

constexpr float kArcPerSecond = 3.5f;
constexpr int kPathResolution = 10;
// The smash: a short dive low in front of the opponent's end, then off the court.
constexpr float kSmashSpread = 8.0f;
constexpr float kSmashDiveHeight = -7.0f;
constexpr float kSmashDiveDepth = 42.0f;
constexpr float kSmashDiveTime = 0.3f;
constexpr float kSmashFlyOffScale = 10.0f;
constexpr float kSmashFlyOffHeight = 20.0f;
constexpr float kSmashFlyOffArcTime = 15.0f;
constexpr float kSmashFlyOffTime = 3.0f;

}  // namespace

void ObjectLogic::OnCreate() {
  gameSettings = scene().FindFirst<GameSettings>();
  RB_ASSERT(gameSettings != nullptr,
            "ObjectLogic.gameSettings: no active GameSettings in the scene, on '" + gameObject().name() + "'");
}

void ObjectLogic::Inject(engine::Injector& in) { in.Required(gameStateManager, "gameStateManager"); }

void ObjectLogic::OnStart() {
  const std::string where = " not set on '" + gameObject().name() + "'";
  RB_ASSERT(ballEffects != nullptr, "ObjectLogic.ballEffects" + where);
  RB_ASSERT(objectCollisionsLogic != nullptr, "ObjectLogic.objectCollisionsLogic" + where);
}

engine::TweenSystem& ObjectLogic::Tweens() const {
  auto* tweens = engine().GetSystem<engine::TweenSystem>();
  RB_ASSERT(tweens != nullptr, "ObjectLogic flies the ball with tweens: the engine has no TweenSystem");
  return *tweens;
}

engine::Tween& ObjectLogic::StartPath(float duration) {
  // A Catmull-Rom curve from where the ball is through the waypoints, in full 3D.
  return Tweens()
      .MovePath(transform(), waypoints, duration)
      .SetId(animationId)
      .SetEase(engine::Ease::Linear)
      .SetResolution(kPathResolution);
}

void ObjectLogic::MoveObjectToDestinationInCurvedPath(DestinationTargets target, engine::Vec3 destination, float time,
                                                      std::function<void(DestinationTargets)> action, double arrival) {
  engine::Log::Info("MOVE OBJECT");
  Tweens().Kill(animationId);
  if (start) {
    // The serve: the paddle has just struck, before the first path exists.
    start = false;
    onPlayerHit.Raise();
  }
  onPatchCompleteInvoke.clear();
  onPatchCompleteInvoke.push_back(std::move(action));
  LayWaypoints(destination, time);
  StartPath(time).OnComplete([this, target] { OnPathComplete(target); });
  // The landing is the beat: the frame that shows it is to be seen as the beat is heard. The
  // flight runs from this frame's game time.
  engine::Time& clock = engine().time();
  clock.ShowOnTime(clock.time() + time);
  onFlightStarted.Raise(target, time, arrival);
}

engine::Vec3 ObjectLogic::GetMiddleWaypoint(engine::Vec3 destination, float time) const {
  engine::Vec3 middle = (transform().position() + destination) / 2.0f;
  middle.y += kArcPerSecond * time;
  return middle;
}

void ObjectLogic::LayWaypoints(engine::Vec3 destination, float time) {
  waypointsList.clear();
  waypointsList.push_back(GetMiddleWaypoint(destination, time));
  waypointsList.push_back(destination);
  waypoints = waypointsList;
}

void ObjectLogic::OnPathComplete(DestinationTargets target) {
  onFlightArrived.Raise(target);
  // The spawn manager starts the next flight here, so everything below sees it under way.
  onPatchCompleteInvoke.Raise(target);
  onBallBounce.Raise();
  switch (target) {
    case DestinationTargets::AI: onAIHit.Raise(); break;
    case DestinationTargets::FromAIMiddle:
      // The contact window for the coming return opens at this bounce.
      objectCollisionsLogic->SetPaddleHitFlase();
      ballEffects->PlayBlockEffect();
      onFromAIFloorHit.Raise();
      break;
    case DestinationTargets::FromPlayerMiddle:
      ballEffects->PlayBlockEffect();
      onFromPlayerFloorHit.Raise();
      break;
    case DestinationTargets::Player: HitTestAtPaddle(); break;
    case DestinationTargets::SuperShot: PlaySuperShot(); break;
    case DestinationTargets::MissShotAI:
    case DestinationTargets::MissShotPlayer: break;
  }
  ballEffects->PlayHitEffect();
  if (!gameSettings->GetGodMode() && objectCollisionsLogic->GetPaddleHit()) ballEffects->PlayHitEffect();
}

void ObjectLogic::HitTestAtPaddle() {
  if (objectCollisionsLogic->GetPaddleHit()) {
    ballEffects->OnPaddleHitEffect();
  } else if (!gameSettings->GetGodMode()) {
    gameStateManager->GameDie();
  }
  // Raised on a miss too, after the failure has been handled.
  onPlayerHit.Raise();
}

void ObjectLogic::PlaySuperShot() {
  Tweens().Kill(animationId);
  const float x = engine().random().Range(-kSmashSpread, kSmashSpread);
  smashDive_ = {x, kSmashDiveHeight, kSmashDiveDepth};
  LayWaypoints(smashDive_, kSmashDiveTime);
  StartPath(kSmashDiveTime).OnComplete([this] { SuperShotEffect(smashDive_); });
}

void ObjectLogic::SuperShotEffect(engine::Vec3 destination) {
  Tweens().Kill(animationId);
  ballEffects->PlaySuperShotSonicEffect();
  ballEffects->PlayHitEffect();
  const engine::Vec3 flyOff{kSmashFlyOffScale * destination.x, kSmashFlyOffHeight, kSmashFlyOffScale * destination.z};
  LayWaypoints(flyOff, kSmashFlyOffArcTime);
  // No completion: the rally ends with the ball out of sight.
  StartPath(kSmashFlyOffTime);
}
