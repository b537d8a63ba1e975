/*
 * Places ready-made sprite splashes where the ball lands. OnStart creates the copies for each
 * template. PaintSplash then picks a template at random, takes its next copy from NextSplash and
 * sets position, size, colour and drawing order afresh, so a reused copy shows none of these from
 * its last landing.
 */
#include "presentation/SpritePaintingManager.h"

#include "engine/base/Assert.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/di/Injector.h"
#include "engine/base/Random.h"
#include "engine/render/SpriteRenderer.h"
#include "rally/SpawnManager.h"

void SpritePaintingManager::Inject(engine::Injector& in) { in.Required(spawnManager, "spawnManager"); }

void SpritePaintingManager::OnStart() {
  RB_ASSERT(!splashTextures.empty(), "SpritePaintingManager.splashTextures is empty on '" + gameObject().name() + "'");
  spawnManager->onAnimationComplete.Subscribe(this, &SpritePaintingManager::PaintSplash);
  copies_.resize(splashTextures.size());
  placed_.assign(splashTextures.size(), 0);
  for (std::size_t t = 0; t < splashTextures.size(); ++t) {
    copies_[t].reserve(kSplashRoom);
    for (std::size_t i = 0; i < kSplashRoom; ++i) copies_[t].push_back(&scene().Instantiate(*splashTextures[t]));
  }
}

engine::GameObject& SpritePaintingManager::NextSplash(std::size_t pick) {
  std::vector<engine::GameObject*>& copies = copies_[pick];
  // The counter keeps growing and its remainder picks the copy: with 96 copies, the 97th splash
  // finds the counter at 96 and gets copy 0, the oldest.
  return *copies[placed_[pick]++ % copies.size()];
}

void SpritePaintingManager::PaintSplash(engine::Vec3 point, DestinationTargets target) {
  // Other targets return before any counter changes or random number is drawn.
  if (target != DestinationTargets::Player && target != DestinationTargets::AI) return;
  ++imageId;
  engine::Random& random = engine().random();
  const float size = random.Range(kMinSize, kMaxSize);
  const int pick = random.Range(0, static_cast<int>(splashTextures.size()));
  engine::GameObject& splash = NextSplash(static_cast<std::size_t>(pick));
  // A quarter turn about x lays the upright sprite flat on the court.
  splash.transform().SetLocalEulerAngles({90.0f, 0.0f, 0.0f});
  splash.transform().SetPosition(point);
  splash.transform().SetLocalScale(engine::Vec3(size));
  splash.SetActive(true);
  auto* sprite = splash.GetComponentInChildren<engine::SpriteRenderer>();
  RB_ASSERT(sprite != nullptr, "a SpritePaintingManager splash template has no SpriteRenderer in it");
  // imageId grows with each splash, so a reused copy also ends up above those placed before it.
  sprite->SetSortingOrder(imageId);
  engine::Color color;
  color.r = random.Value();
  color.g = random.Value();
  color.b = random.Value();
  color.a = 1.0f;
  sprite->SetColor(color);
}
