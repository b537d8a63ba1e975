#include "scene/builders/EffectsSceneBuilder.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/animation/AnimatorController.h"
#include "engine/base/Assert.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIImage.h"
#include "music/CubeParent.h"
#include "music/MusicRealTimeAnalyzer.h"
#include "music/VisualizeMusic.h"
#include "presentation/BallEffects.h"
#include "presentation/BlockDisapear.h"
#include "presentation/CrowdEvent.h"
#include "presentation/DancerDanceLogic.h"
#include "presentation/DestroyEffect.h"
#include "presentation/EffectListeners.h"
#include "presentation/EmotikonAnimation.h"
#include "presentation/EnemyHinter.h"
#include "presentation/FansDanceAnimation.h"
#include "presentation/Hinter.h"
#include "presentation/PaintingManager.h"
#include "presentation/SFXManager.h"
#include "presentation/SpritePaintingManager.h"
#include "scene/builders/CourtLayout.h"
#include "scene/builders/WorldParts.h"
#include "scene/effects/BounceSplashVisual.h"
#include "scene/court/ClipLoopEvent.h"
#include "scene/court/CrowdFigure.h"
#include "scene/effects/EffectArt.h"
#include "scene/effects/EmitOnEnable.h"
#include "scene/effects/FloorSplash.h"
#include "scene/court/StandsVisual.h"
#include "scene/hud/LandingMapLook.h"
#include "scene/hud/UIPanel.h"
#include "scene/Palette.h"

namespace {

using engine::Color;
using engine::GameObject;
using engine::Scene;
using engine::Vec2;
using engine::Vec3;

// Lying flat on the court: a sprite drawn upright, turned a quarter about x.
constexpr Vec3 kFlat{90.0f, 0.0f, 0.0f};
constexpr float kOnTable = CourtLayout::tableTop + 0.06f;
constexpr int kCanvasPixels = 256;
constexpr int kMaskPixels = 64;
// The court area the landing map stands for: the player's end at z = 0, the opponent's at 36,
// landings up to 10 across.
constexpr Vec2 kMapCorner{-10.0f, -4.0f};
constexpr Vec2 kMapSize{20.0f, 44.0f};

engine::SpriteRenderer& SpriteOn(GameObject& object, const std::shared_ptr<engine::Texture>& texture,
                                 const Color& color, bool faceCamera) {
  auto& sprite = object.AddComponent<engine::SpriteRenderer>(engine::Sprite(texture));
  sprite.SetColor(color);
  sprite.SetFaceCamera(faceCamera);
  return sprite;
}

engine::ParticleSystem& Burst(GameObject& object, const Color& color, float speed, float size, float lifetime,
                              int count, std::uint32_t seed) {
  auto& particles = WorldParts::Particles(object, color, speed, size, lifetime, seed);
  object.AddComponent<EmitOnEnable>(count);
  return particles;
}

// The ball's templates, kept inactive under a holder; copies are made at the ball.
void BallTemplates(Scene& scene, const EffectsSceneBuilder::Court& court) {
  GameObject& templates = WorldParts::Child(scene, "effectTemplates", *court.root);
  auto& effects = *court.ball->GetComponent<BallEffects>();

  GameObject& notes = WorldParts::Child(scene, "notesEffect", templates);
  effects.particleSystem = &Burst(notes, Palette::kNoteYellow, 4.0f, 0.3f, 0.6f, 10, 31);
  notes.AddComponent<DestroyEffect>();
  notes.SetActive(false);
  effects.notesEffect = &notes;

  GameObject& block = WorldParts::Child(scene, "blockEffect", templates);
  engine::Material tint("blockSplash");
  tint.SetColor(BlockDisapear::kTintColor, engine::kWhite.WithAlpha(0.9f));
  auto& mesh = block.AddComponent<engine::MeshRenderer>(engine::MeshShape::Plane, std::move(tint));
  mesh.SetEnabled(false);  // holds the fading colour; the splash visual draws it
  block.AddComponent<BounceSplashVisual>();
  block.AddComponent<BlockDisapear>().meshRenderer = &mesh;
  block.AddComponent<DestroyEffect>();
  block.SetActive(false);
  effects.blockEffect = &block;

  GameObject& explosion = WorldParts::Child(scene, "paddleExplosion", *court.paddle, {0.0f, 1.0f, 0.0f});
  Burst(explosion, Palette::kExplosion, 7.0f, 0.5f, 0.45f, 24, 41);
  explosion.SetActive(false);
  effects.explosionEffect = &explosion;

  GameObject& ring = WorldParts::Child(scene, "sonicRing", templates);
  effects.spriteEffect = &SpriteOn(ring, EffectArt::Ring(128, 0.18f), Palette::kRingCyan, true);
  ring.SetActive(false);
  effects.ballAnimator = court.ball->GetComponent<engine::AnimatorController>();
}

// One flash per destination the court shows: at both ends and at both bounces.
void ArrivalFlashes(Scene& scene, const EffectsSceneBuilder::Court& court) {
  struct Flash {
    const char* name;
    DestinationTargets target;
    Vec3 position;
    bool flat;
    Color color;
    float size;
  };
  const std::array<Flash, 4> flashes = {{
      {"playerArrivalFlash", DestinationTargets::Player, CourtLayout::paddlePoint, false, Palette::kPlayerTeal, 2.5f},
      {"aiArrivalFlash", DestinationTargets::AI, CourtLayout::AIPoint, false, Palette::kRivalPurple, 3.0f},
      {"playerSideBounceFlash",
       DestinationTargets::FromAIMiddle,
       {0.0f, kOnTable, CourtLayout::fromAIMidPoint.z},
       true,
       engine::kWhite,
       2.0f},
      {"opponentSideBounceFlash",
       DestinationTargets::FromPlayerMiddle,
       {0.0f, kOnTable, CourtLayout::fromPaddleMidPoint.z},
       true,
       engine::kWhite,
       2.0f},
  }};
  auto glow = EffectArt::Glow(128);
  for (const Flash& f : flashes) {
    GameObject& holder = WorldParts::Child(scene, f.name, *court.root, f.position);
    holder.transform().SetLocalScale(Vec3(f.size));
    // The flash scales the sprite's own object; the holder sets its size.
    GameObject& object = WorldParts::Child(scene, f.name, holder);
    if (f.flat) object.transform().SetLocalEulerAngles(kFlat);
    object.transform().SetLocalScale(Vec3(0.0f));
    SpriteOn(object, glow, f.color.WithAlpha(0.0f), !f.flat);
    object.AddComponent<EffectListeners>().animationTarget = f.target;
  }
}

void Hints(Scene& scene, const EffectsSceneBuilder::Court& court) {
  auto target = EffectArt::Target(128);
  GameObject& player =
      WorldParts::Child(scene, "playerHint", *court.root, {0.0f, kOnTable, CourtLayout::fromAIMidPoint.z});
  player.transform().SetLocalEulerAngles(kFlat);
  player.transform().SetLocalScale(Vec3(2.6f));
  auto& hint = player.AddComponent<Hinter>();
  hint.spriteRenderer = &SpriteOn(player, target, Palette::kPlayerTeal.WithAlpha(0.0f), false);

  GameObject& enemy =
      WorldParts::Child(scene, "enemyHint", *court.root, {0.0f, kOnTable, CourtLayout::fromPaddleMidPoint.z});
  enemy.transform().SetLocalEulerAngles(kFlat);
  enemy.transform().SetLocalScale(Vec3(2.6f));
  auto& enemyHint = enemy.AddComponent<EnemyHinter>();
  enemyHint.spriteRenderer = &SpriteOn(enemy, target, Palette::kRivalPurple.WithAlpha(0.0f), false);
}

void Emote(Scene& scene, const EffectsSceneBuilder::Court& court) {
  using Face = EffectArt::Face;
  GameObject& emote = WorldParts::Child(scene, "emote", *court.opponent, {4.0f, 19.5f, 0.0f});
  emote.transform().SetLocalScale(Vec3(0.0f));
  auto& sprite = SpriteOn(emote, nullptr, engine::kWhite, true);
  auto& emotes = emote.AddComponent<EmotikonAnimation>();
  emotes.spriteRenderer = &sprite;
  emotes.aiOb = &court.opponent->transform();
  emotes.emojiScale = 4.0f;
  emotes.emojiHideTime = 1.6f;
  constexpr int kSize = 128;
  emotes.sad = {engine::Sprite(EffectArt::Emote(Face::Sad, kSize)),
                engine::Sprite(EffectArt::Emote(Face::Crying, kSize))};
  emotes.funny = {engine::Sprite(EffectArt::Emote(Face::Laughing, kSize)),
                  engine::Sprite(EffectArt::Emote(Face::Grinning, kSize))};
  emotes.taunt = {engine::Sprite(EffectArt::Emote(Face::Tongue, kSize)),
                  engine::Sprite(EffectArt::Emote(Face::Wink, kSize))};
}

void Painting(Scene& scene, const EffectsSceneBuilder::Court& court) {
  std::vector<std::shared_ptr<engine::Texture>> masks;
  for (std::uint32_t seed : {3u, 5u, 8u}) masks.push_back(EffectArt::SplashMask(kMaskPixels, seed));

  // The canvas: a framed board in the lower right corner of the screen, a map of the landings
  // (the player's end at its foot, the opponent's at its head).
  GameObject& ui = scene.CreateObject("paintCanvas");
  ui.AddComponent<engine::Canvas>(1);
  GameObject& frame = scene.CreateObject("paintFrame", &ui.transform());
  frame.AddComponent<engine::RectTransform>(Vec2(1.0f, 1.0f), Vec2(-10.0f, -10.0f), Vec2(136.0f, 136.0f),
                                            Vec2(1.0f, 1.0f));
  frame.AddComponent<UIPanel>(Palette::kInk, 12.0f);
  GameObject& board = scene.CreateObject("paintBoard", &frame.transform());
  board.AddComponent<engine::RectTransform>(Vec2(0.5f), Vec2(0.0f), Vec2(120.0f, 120.0f));
  auto& raw = board.AddComponent<engine::RawImage>(
      std::make_shared<engine::Texture>(kCanvasPixels, kCanvasPixels, engine::kWhite, "paintCanvas"));
  // The table the landings are painted around, over the paint.
  GameObject& table = scene.CreateObject("paintTable", &board.transform());
  table.AddComponent<engine::RectTransform>(Vec2(0.5f), Vec2(0.0f), Vec2(120.0f, 120.0f));
  table.AddComponent<LandingMapLook>(kMapCorner, kMapSize, Palette::kTableTop, Palette::kNetCord);
  // The landing map's own size: an unseen image of the canvas's size.
  GameObject& source = scene.CreateObject("paintSource", &ui.transform());
  source.SetActive(false);
  auto& sourceImage = source.AddComponent<engine::UIImage>(
      engine::Sprite(std::make_shared<engine::Texture>(kCanvasPixels, kCanvasPixels, engine::kWhite, "paintSource")));

  auto& painter = scene.CreateObject("painting", &court.root->transform()).AddComponent<PaintingManager>();
  painter.rawImage = &raw;
  painter.imageSource = &sourceImage;
  painter.splashTexturesSmaller = masks;
  painter.courtCorner = kMapCorner;
  painter.courtSize = kMapSize;

  // Sprite splashes on the floor under each landing: the template's object is put at the
  // landing point and laid flat, and its picture lies on the floor under it.
  GameObject& templates = WorldParts::Child(scene, "splashTemplates", *court.root);
  auto& sprites = scene.CreateObject("spritePainting", &court.root->transform()).AddComponent<SpritePaintingManager>();
  for (std::size_t i = 0; i < masks.size(); ++i) {
    GameObject& splash = WorldParts::Child(scene, "splash", templates);
    GameObject& picture = WorldParts::Child(scene, "splashPicture", splash);
    // Sorted with the meshes, so the table hides the splashes on the floor behind it.
    SpriteOn(picture, masks[i], engine::kWhite, false).SetAmongMeshes(true);
    picture.AddComponent<FloorSplash>();
    splash.SetActive(false);
    sprites.splashTextures.push_back(&splash);
  }
}

void Crowd(Scene& scene, const EffectsSceneBuilder::Court& court, const MatchSceneAssets& assets) {
  GameObject& crowd = WorldParts::Child(scene, "crowd", *court.root);
  auto& fans = crowd.AddComponent<FansDanceAnimation>();
  fans.sitAnimation = {"SitClap", "SitWave", "SitCheer", "SitIdle"};
  fans.standAnimation = {"DanceSway", "DanceJump", "DanceArms"};
  fans.animTimes = {0.25f};
  fans.speedTimes = {1.0f};
  // The animated fans wear the stands' shirts: red, blue, yellow and pink among the seated ones.
  const std::array<Color, 4> shirts = {Palette::kCrowdShirts[0], Palette::kCrowdShirts[3], Palette::kCrowdShirts[1],
                                       Palette::kCrowdShirts[5]};
  engine::AnimatorController* sitters[4] = {};
  const auto& seats = EffectsSceneBuilder::FanSeats();
  for (std::size_t i = 0; i < seats.size(); ++i) {
    GameObject& fan = WorldParts::Child(scene, "seatedFan", crowd, StandsVisual::SeatPosition(0, seats[i]));
    sitters[i] = &fan.AddComponent<engine::AnimatorController>(assets.fanController);
    fan.AddComponent<CrowdFigure>(CrowdFigure::Look{shirts[i], Palette::kSkins[0], Palette::kCrowdTrousers, true});
  }
  // The first fan's third loop of a seated animation is the moment that gives all four new
  // ones, so the seats change what they do every few seconds.
  GameObject& firstFan = sitters[0]->gameObject();
  auto& crowdEvent = firstFan.AddComponent<CrowdEvent>();
  auto& third = firstFan.AddComponent<ClipLoopEvent>();
  third.loops = 3.0;
  third.onReached = [&crowdEvent] { crowdEvent.EndAnimationPleyer1(); };
  fans.sitter1 = sitters[0];
  fans.sitter2 = sitters[1];
  fans.sitter3 = sitters[2];
  fans.sitter4 = sitters[3];
  const Vec3 dancerSpots[2] = {{-13.5f, CourtLayout::floorY, 43.0f}, {13.5f, CourtLayout::floorY, 43.0f}};
  const Color dancerShirts[2] = {Palette::kCrowdShirts[0], Palette::kCrowdShirts[2]};
  DancerDanceLogic* dancers[2] = {};
  for (int i = 0; i < 2; ++i) {
    GameObject& dancer = WorldParts::Child(scene, i == 0 ? "dancer1" : "dancer2", crowd, dancerSpots[i]);
    dancer.AddComponent<engine::AnimatorController>(assets.dancerController);
    dancer.AddComponent<CrowdFigure>(
        CrowdFigure::Look{dancerShirts[i], Palette::kSkins[1], Palette::kCrowdTrousers, false});
    dancers[i] = &dancer.AddComponent<DancerDanceLogic>();
    dancers[i]->fansDanceAnimation = &fans;
  }
  fans.dancerLogic1 = dancers[0];
  fans.dancerLogic2 = dancers[1];
}

// Bars (left of the opponent) stand on the peak buffers; cubes (right) ease with the bands.
void Spectrum(Scene& scene, const EffectsSceneBuilder::Court& court) {
  auto& analyzer = court.managers->AddComponent<MusicRealTimeAnalyzer>();
  analyzer.bufferDecrease.fill(0.02f);
  GameObject& spectrum = WorldParts::Child(scene, "spectrum", *court.root);
  auto& visualizer = spectrum.AddComponent<VisualizeMusic>();
  visualizer.musicRealTimeAnalyzer = &analyzer;
  // On the floor left and right of the far end, in front of the dancers (who stand at z = 43).
  constexpr float kSpacing = 1.15f;
  constexpr float kZ = 40.5f;
  constexpr float kInner = 9.6f;
  for (int band = 0; band < MusicRealTimeAnalyzer::kBands; ++band) {
    const float hue = static_cast<float>(band) / (MusicRealTimeAnalyzer::kBands - 1);
    const Color color(1.0f - 0.6f * hue, 0.45f + 0.45f * hue, 0.35f + 0.6f * hue, 1.0f);
    // Each shape sits on a child lifted by half its height, so scaling the parent grows it up.
    auto column = [&](const char* name, float x, float unitHeight) -> GameObject& {
      GameObject& object = WorldParts::Child(scene, name, spectrum, {x, CourtLayout::floorY, kZ});
      GameObject& shape = WorldParts::Child(scene, name, object, {0.0f, 0.5f * unitHeight, 0.0f});
      shape.transform().SetLocalScale({0.9f, unitHeight, 0.9f});
      engine::Material material(name);
      material.SetColor(engine::Material::kMainColor, color);
      shape.AddComponent<engine::MeshRenderer>(engine::MeshShape::Cube, std::move(material));
      return object;
    };
    GameObject& bar =
        column("spectrumBar", -kInner - kSpacing * static_cast<float>(MusicRealTimeAnalyzer::kBands - 1 - band), 1.0f);
    auto& parent = bar.AddComponent<CubeParent>();
    parent.band = band;
    parent.startScale = 0.6f;
    parent.scaleMultiplier = 1.5f;
    parent.useBuffer = true;
    parent.musicRealTimeAnalyzer = &analyzer;
    // The cubes' heights follow eight times the band value: a small unit keeps them in the strip.
    GameObject& cube = column("spectrumCube", kInner + kSpacing * static_cast<float>(band), 0.15f);
    visualizer.cubes.push_back(&cube.transform());
  }
}

void Sounds(Scene& scene, const MatchSceneAssets& assets) {
  auto& sfx = scene.CreateObject("sfx").AddComponent<SFXManager>();
  sfx.ballHit = assets.bounceSound;
  sfx.playerHit = assets.strokeSound;
}

}  // namespace

const std::vector<int>& EffectsSceneBuilder::FanSeats() {
  static const std::vector<int> seats = {2, 4, 6, 8};
  return seats;
}

void EffectsSceneBuilder::Build(Scene& scene, const Court& court, const MatchSceneAssets& assets) {
  RB_ASSERT(court.root && court.ball && court.paddle && court.opponent && court.managers,
            "the effects need the court, the ball, the paddle, the opponent and the managers");
  BallTemplates(scene, court);
  ArrivalFlashes(scene, court);
  Hints(scene, court);
  Emote(scene, court);
  Painting(scene, court);
  Crowd(scene, court, assets);
  Spectrum(scene, court);
  Sounds(scene, assets);
}
