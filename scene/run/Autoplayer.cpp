#include "scene/run/Autoplayer.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Assert.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "match/GameStateManager.h"
#include "match/TutorialManager.h"
#include "players/PaddleController.h"
#include "rally/GameSettings.h"
#include "rally/ObjectLogic.h"
#include "rally/PathManager.h"
#include "scene/builders/TouchSurface.h"

namespace {

float ScreenFraction(const engine::InputFrame& input) {
  return input.screenWidth > 0 ? input.pointerX / static_cast<float>(input.screenWidth) - 0.5f : 0.0f;
}

// On the screen: the right edge itself is just off it.
float PixelsFor(float fraction, int screenWidth) {
  const float width = static_cast<float>(screenWidth);
  return std::clamp((fraction + 0.5f) * width, 0.0f, width - 0.5f);
}

}  // namespace

Autoplayer::Autoplayer(float missRate, std::uint64_t runSeed)
    : missRate_(std::clamp(missRate, 0.0f, 1.0f)), missDraws_(MissSeed(runSeed)) {}

Autoplayer::~Autoplayer() { Detach(); }

std::uint64_t Autoplayer::MissSeed(std::uint64_t runSeed) {
  return runSeed * 6364136223846793005ULL + 1442695040888963407ULL;
}

void Autoplayer::Attach(engine::Scene& scene) {
  Detach();
  scene_ = &scene;
  ball_ = scene.FindOne<ObjectLogic>();
  paddle_ = scene.FindOne<PaddleController>();
  path_ = scene.FindOne<PathManager>();
  tutorial_ = scene.FindOne<Halvex::TutorialManager>();
  surface_ = scene.FindOne<TouchSurface>();
  if (!ball_) {
    Detach();  // a scene with no match in it (the launch splash): nothing to play
    return;
  }
  RB_ASSERT(ball_ && paddle_ && path_ && tutorial_ && surface_,
            "the autoplayer needs the match scene's ball, paddle, court waypoints, tutorial gate and touch surface");
  ball_->onFlightStarted.Subscribe(this, 0, [this](DestinationTargets target, float duration, double /*arrival*/) {
    OnFlightStarted(target, duration);
  });
  pressed_ = false;
}

void Autoplayer::Reattach(engine::Scene& scene) {
  ball_ = nullptr;
  Attach(scene);
}

void Autoplayer::Detach() {
  if (ball_) ball_->onFlightStarted.Unsubscribe(this, 0);
  scene_ = nullptr;
  ball_ = nullptr;
  paddle_ = nullptr;
  path_ = nullptr;
  tutorial_ = nullptr;
  surface_ = nullptr;
}

void Autoplayer::OnFlightStarted(DestinationTargets target, float /*duration*/) {
  // The player's return has just left: the court waypoints have drawn where the next ball to
  // the player will land, so this is when a player decides whether to go for it.
  if (target != DestinationTargets::FromPlayerMiddle) return;
  ++ballsToPlayer_;
  missThisBall_ = missRate_ > 0.0f && missDraws_.Value() < missRate_;
  if (missThisBall_) ++plannedMisses_;
}

float Autoplayer::TargetPaddleX() const {
  const GameSettings* settings = GameSettings::Instance();
  const float range = settings ? settings->GetPaddleMoveRange() : 0.0f;
  const float landing = path_->GetPaddlePoint().x;
  // A miss waits on the far side of the range, as far from the landing point as it gets.
  if (missThisBall_) return landing >= 0.0f ? -range : range;
  return std::clamp(landing, -range, range);
}

engine::InputFrame Autoplayer::NextInput(const engine::InputFrame& last, double frameDelta) {
  engine::InputFrame next = last.WithoutEdges();
  if (!scene_) return next;
  const GameSettings* settings = GameSettings::Instance();
  const float span = settings ? settings->GetPaddleMoveRange() * settings->GetPaddleSensitivity() : 0.0f;
  const float paddleX = paddle_->transform().position().x;

  // Keep the finger in the middle of the play area, top to bottom.
  const auto* area = surface_->gameObject().GetComponent<engine::RectTransform>();
  const float areaY = area ? area->canvasRect().center().y : 0.5f * engine::Canvas::kReferenceHeight;
  next.pointerY = areaY * static_cast<float>(next.screenHeight) / engine::Canvas::kReferenceHeight;

  const bool held = tutorial_->IsHoldingGame() && !Halvex::GameStateManager::die && !Halvex::GameStateManager::finish;
  if (held) {
    if (pressed_) {
      // Lift first: the gate answers a new press, not a finger that stays down.
      next.pointerPressed = false;
      next.pointerUp = true;
      pressed_ = false;
      return next;
    }
    // Put the finger down where the drag can reach both ends of the range from this paddle x.
    const float fraction = span > 0.0f ? paddleX / span : 0.0f;
    next.pointerX = PixelsFor(fraction, next.screenWidth);
    next.pointerPressed = true;
    next.pointerDown = true;
    pressed_ = true;
    fractionDown_ = ScreenFraction(next);
    paddleDown_ = paddleX;
    return next;
  }
  if (!pressed_ || span <= 0.0f) return next;

  // The paddle follows (finger - finger at press) x span from its x at the press.
  const float wanted = fractionDown_ + (TargetPaddleX() - paddleDown_) / span;
  const float now = ScreenFraction(next);
  const float step = static_cast<float>(kPaddleSpeed * frameDelta) / span;
  next.pointerX = PixelsFor(now + std::clamp(wanted - now, -step, step), next.screenWidth);
  return next;
}
