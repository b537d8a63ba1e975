#include "scene/builders/MatchSceneBuilder.h"

#include "engine/animation/AnimatorController.h"
#include "engine/base/Assert.h"
#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/platform/Application.h"
#include "engine/platform/Haptics.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIText.h"
#include "match/GameStateManager.h"
#include "match/MenuController.h"
#include "match/TutorialManager.h"
#include "music/GameConfig.h"
#include "music/MusicManager.h"
#include "music/RhythmizationManager.h"
#include "players/Board.h"
#include "players/BoardViev.h"
#include "players/CameraManager.h"
#include "players/CharacterAnimation.h"
#include "players/MoveAIPaddle.h"
#include "players/PaddleController.h"
#include "presentation/BallEffects.h"
#include "progress/EffectTrigger.h"
#include "progress/GameProgress.h"
#include "progress/PlayerFeedback.h"
#include "progress/StarTracker.h"
#include "rally/BallFlyEvent.h"
#include "rally/GameSettings.h"
#include "rally/ObjectCollisionsLogic.h"
#include "rally/ObjectLogic.h"
#include "rally/PathManager.h"
#include "rally/SpawnManager.h"
#include "scene/builders/CourtLayout.h"
#include "scene/builders/EffectsSceneBuilder.h"
#include "scene/builders/MenusBuilder.h"
#include "scene/builders/PaddleKeys.h"
#include "scene/builders/ScreenCover.h"
#include "scene/panels/PanelParts.h"
#include "scene/builders/TouchSurface.h"
#include "scene/builders/WorldParts.h"
#include "scene/panels/PausePanelBuilder.h"
#include "scene/court/BallShadow.h"
#include "scene/court/CourtVisual.h"
#include "scene/hud/DragHint.h"
#include "scene/court/PaddleVisual.h"
#include "scene/court/PlayerFigure.h"
#include "scene/hud/ProgressBarLook.h"
#include "scene/hud/SongTitleLabel.h"
#include "scene/court/StandsVisual.h"
#include "scene/hud/StarIcon.h"
#include "scene/hud/UIPanel.h"
#include "scene/hud/ScoreDivider.h"
#include "scene/Palette.h"
#include "services/ApplicationActions.h"
#include "services/GameIntaller.h"
#include "services/NotificationsManager.h"
#include "services/GlobalInfos.h"
#include "services/ProjectInstaller.h"
#include "services/RemoteConfigManager.h"
#include "services/ServiceAssetContext.h"

namespace {

using engine::Color;
using engine::GameObject;
using engine::Scene;
using engine::Vec2;
using engine::Vec3;

// The two players' looks: the opponent stands on its object; the player's body stands to the
// left of the paddle it holds, so that the table and the paddle stay in view beside it.
PlayerFigure::Look PlayerLook() {
  PlayerFigure::Look look;
  look.shirt = Palette::kPlayerTeal;
  look.facing = 0.0f;
  look.offset = {-5.0f, 0.0f, 2.5f};
  look.scale = 7.5f;
  look.holdsPaddle = false;
  look.speedParameter = "MoveSpeed";
  return look;
}

PlayerFigure::Look OpponentLook() {
  PlayerFigure::Look look;
  look.shirt = Palette::kRivalPurple;
  look.hair = Palette::kRivalHair;
  look.skin = Palette::kSkins[1];
  look.facing = 180.0f;
  look.speedParameter = "Speed";
  return look;
}

// A visible shape on its own child object, so that its scale never reaches the colliders.
GameObject& Shape(Scene& scene, const char* name, GameObject& parent, engine::MeshShape shape, const Color& color,
                  const Vec3& localPosition, const Vec3& scale) {
  GameObject& object = WorldParts::Child(scene, name, parent, localPosition);
  object.transform().SetLocalScale(scale);
  engine::Material material(name);
  material.SetColor(engine::Material::kMainColor, color);
  object.AddComponent<engine::MeshRenderer>(shape, std::move(material));
  return object;
}

GameObject& UIElement(Scene& scene, const char* name, GameObject& parent, const Vec2& anchor, const Vec2& position,
                      const Vec2& size, const Vec2& pivot = Vec2(0.5f)) {
  return PanelParts::Element(scene, name, parent, anchor, position, size, pivot);
}

engine::UIText& Text(Scene& scene, const char* name, GameObject& parent, const Vec2& anchor, const Vec2& position,
                     const Vec2& size, std::string text, int fontSize) {
  return PanelParts::Text(scene, name, parent, anchor, position, size, std::move(text), fontSize);
}

GameObject& Sparkles(Scene& scene, const char* name, GameObject& parent, const Vec3& localPosition, const Color& color,
                     std::uint32_t seed) {
  GameObject& object = WorldParts::Child(scene, name, parent, localPosition);
  auto& particles = WorldParts::Particles(object, color, 3.0f, 0.3f, 0.8f, seed);
  particles.SetEmissionRate(40.0f);
  particles.Play();
  object.SetActive(false);
  return object;
}

engine::AnimatorController& Animated(GameObject& object, const engine::AnimatorControllerData& description) {
  return object.AddComponent<engine::AnimatorController>(description);
}

// The score burst that the finishing smash replays by switching its controller off and on.
engine::AnimatorControllerData ScoreEffectController() {
  engine::AnimatorControllerData data("ScoreEffect");
  data.AddState("Pop", "score_pop", 0.8, false);
  return data;
}

struct Court {
  GameObject* root;
  GameObject* ball;
  GameObject* paddle;
  GameObject* player;
  GameObject* opponent;
  GameObject* trash;
  GameObject* ballEffect;
  GameObject* playerEffect;
  GameObject* starEffects[3];
  engine::Transform* markers[4];  // paddlePoint, fromAIMidPoint, fromPaddleMidPoint, AIPoint
};

Court BuildCourt(Scene& scene, const MatchSceneAssets& assets) {
  Court court{};
  GameObject& root = scene.CreateObject("court");
  court.root = &root;
  const float tableMidZ = 0.5f * (CourtLayout::tableNearZ + CourtLayout::tableFarZ);
  // The floor, the table with its lines and the net draw as one piece; the stands behind.
  WorldParts::Child(scene, "table", root, {0.0f, CourtLayout::tableTop, tableMidZ}).AddComponent<CourtVisual>();
  WorldParts::Child(scene, "stands", root).AddComponent<StandsVisual>(EffectsSceneBuilder::FanSeats());

  // The court markers, in rally order along z.
  const Vec3 markerPositions[4] = {CourtLayout::paddlePoint, CourtLayout::fromAIMidPoint,
                                   CourtLayout::fromPaddleMidPoint, CourtLayout::AIPoint};
  const char* markerNames[4] = {"paddlePoint", "fromAIMidPoint", "fromPaddleMidPoint", "AIPoint"};
  for (int i = 0; i < 4; ++i)
    court.markers[i] = &WorldParts::Child(scene, markerNames[i], root, markerPositions[i]).transform();

  // The player's side: the character holds the ball until its serve lets go of it (the ball then
  // belongs to the court), and the paddle hangs from a rig at the hitting point's height and
  // depth, centred on x = 0 so that the paddle's local x is its world x.
  GameObject& playerSide = WorldParts::Child(scene, "playerSide", root);
  GameObject& player = WorldParts::Child(scene, "player", playerSide, CourtLayout::playerPosition);
  court.player = &player;
  court.playerEffect = &Sparkles(scene, "playerAura", player, {0.0f, 5.0f, 0.0f}, Palette::kPlayerTeal, 7);

  GameObject& ball = WorldParts::Child(scene, "ball", player);
  ball.transform().SetPosition(CourtLayout::ballInHand);
  court.ball = &ball;
  Shape(scene, "ballMesh", ball, engine::MeshShape::Sphere, Palette::kBall, Vec3(0.0f),
        Vec3(2.6f * CourtLayout::ballRadius));  // drawn a little larger than it plays, to read in flight
  ball.AddComponent<BallShadow>();
  court.ballEffect = &Sparkles(scene, "ballTrail", ball, Vec3(0.0f), Palette::kBall, 11);

  GameObject& paddleRig =
      WorldParts::Child(scene, "paddleRig", playerSide, {0.0f, CourtLayout::paddlePoint.y, CourtLayout::paddlePoint.z});
  GameObject& paddle = WorldParts::Child(scene, "paddle", paddleRig);
  paddle.SetTag("Paddle");
  court.paddle = &paddle;
  auto& blade = WorldParts::Child(scene, "paddleBlade", paddle).AddComponent<PaddleVisual>(Palette::kPaddleRed);
  // The character holds the paddle by its handle and runs with it.
  PlayerFigure::Look look = PlayerLook();
  look.heldPaddle = &blade;
  player.AddComponent<PlayerFigure>(look);

  GameObject& opponentSide = WorldParts::Child(scene, "opponentSide", root);
  GameObject& opponent = WorldParts::Child(scene, "opponent", opponentSide, CourtLayout::opponentPosition);
  court.opponent = &opponent;
  opponent.AddComponent<PlayerFigure>(OpponentLook());

  court.trash = &WorldParts::Child(scene, "trash", root);
  GameObject& stars = WorldParts::Child(scene, "starEffects", root, {0.0f, 8.0f, CourtLayout::netZ});
  court.starEffects[0] = &Sparkles(scene, "firstStarParticle", stars, {-5.0f, 0.0f, 0.0f}, Palette::kGold, 21);
  court.starEffects[1] = &Sparkles(scene, "secoundStarParticle", stars, {0.0f, 0.0f, 0.0f}, Palette::kGold, 22);
  court.starEffects[2] = &Sparkles(scene, "thirdStarParticle", stars, {5.0f, 0.0f, 0.0f}, Palette::kGold, 23);

  // The ball's and the players' behaviour.
  Animated(ball, assets.ballController);
  ball.AddComponent<engine::SphereCollider>(CourtLayout::ballRadius);
  ball.AddComponent<BallEffects>();
  ball.AddComponent<ObjectCollisionsLogic>();
  ball.AddComponent<ObjectLogic>();
  paddle.AddComponent<engine::BoxCollider>(CourtLayout::paddleColliderSize);
  paddle.AddComponent<PaddleController>();
  blade.SwingWith(&Animated(player, assets.playerController));
  player.AddComponent<CharacterAnimation>();
  player.AddComponent<BallFlyEvent>();  // the serve clip's key frames call it
  Animated(opponent, assets.opponentController);
  opponent.AddComponent<MoveAIPaddle>();
  return court;
}

struct Hud {
  GameObject* dimmer;
  GameObject* tutorialOverlay;
  GameObject* touchSurface;
  GameObject* godModeIndicator;
  GameObject* sfxIndicator;
  GameObject* effectScore;
  GameObject* starIcons[3];
  engine::UIText* playerScore;
  engine::UIText* aiScore;
  engine::UIImage* progressBar;
  GameObject* scoreboard;
};

// The centre of the rival's score box: its left edge just after the divider.
constexpr float kRivalScoreX = 97.0f;

Hud BuildHud(Scene& scene) {
  Hud hud{};
  GameObject& canvas = scene.CreateObject("hud");
  canvas.AddComponent<engine::Canvas>(0);
  // The top bar behind the scoreboard and the progress bar.
  // It reaches past the top of the screen so that only its lower corners show round.
  UIElement(scene, "topBar", canvas, {0.5f, 0.0f}, {0.0f, -40.0f}, {engine::Canvas::kReferenceWidth, 180.0f},
            {0.5f, 0.0f})
      .AddComponent<UIPanel>(Palette::kInk, 30.0f);

  GameObject& scoreboard =
      UIElement(scene, "scoreboard", canvas, {0.5f, 0.0f}, {0.0f, 16.0f}, {500.0f, 70.0f}, {0.5f, 0.0f});
  hud.scoreboard = &scoreboard;
  // Read as a score, "YOU 15 : 0 RIVAL": the numbers meet at the divider in the middle, each
  // side's name outside its number in its shirt colour.
  hud.playerScore = &Text(scene, "playerScore", scoreboard, {0.5f, 0.5f}, {-97.0f, 0.0f}, {150.0f, 60.0f}, "0", 48);
  hud.playerScore->SetAlignment(engine::TextAlignment::Right);
  hud.aiScore = &Text(scene, "AIScore", scoreboard, {0.5f, 0.5f}, {kRivalScoreX, 0.0f}, {150.0f, 60.0f}, "0", 48);
  hud.aiScore->SetAlignment(engine::TextAlignment::Left);
  hud.playerScore->SetColor(Palette::kText);
  hud.aiScore->SetColor(Palette::kText);
  Text(scene, "playerLabel", scoreboard, {0.0f, 0.5f}, {50.0f, 2.0f}, {100.0f, 30.0f}, "YOU", 24)
      .SetColor(Palette::kPlayerTeal);
  Text(scene, "AILabel", scoreboard, {1.0f, 0.5f}, {-50.0f, 2.0f}, {100.0f, 30.0f}, "RIVAL", 24)
      .SetColor(Palette::kRivalLabel);
  auto& divider = Text(scene, "scoreDivider", scoreboard, {0.5f, 0.5f}, {0.0f, -3.0f}, {30.0f, 60.0f}, ":", 44);
  divider.SetColor(Palette::kText);
  auto& colon = scoreboard.AddComponent<ScoreDivider>();
  colon.divider = &divider.gameObject();
  colon.rivalScore = hud.aiScore;
  colon.plainX = kRivalScoreX;
  // The rival's own colon (about 16 px wide at this size) lands on the divider's place.
  colon.ownColonX = kRivalScoreX - 28.0f;

  // The bar with the star icons at the star thresholds along it.
  constexpr float kBarWidth = 400.0f;
  GameObject& bar =
      UIElement(scene, "progressBar", canvas, {0.5f, 0.0f}, {0.0f, 100.0f}, {kBarWidth, 14.0f}, {0.5f, 0.0f});
  auto& image = bar.AddComponent<engine::UIImage>();
  // The image keeps the value and the look draws it round, so the image itself is see-through.
  image.SetColor(engine::kClear);
  bar.AddComponent<ProgressBarLook>(Palette::kProgressGreen, Palette::kProgressTrack);
  image.SetFillMethod(engine::FillMethod::Horizontal);
  image.SetFillAmount(0.0f);
  hud.progressBar = &image;
  const char* starNames[3] = {"star1", "star2", "star3"};
  for (int i = 0; i < 3; ++i) {
    GameObject& star =
        UIElement(scene, starNames[i], bar, {ProgressBarLook::kStarThresholds[static_cast<std::size_t>(i)], 0.5f},
                  Vec2(0.0f), {34.0f, 34.0f});
    star.AddComponent<engine::UIImage>().SetColor(engine::kClear);
    star.AddComponent<StarIcon>(Palette::kGold);
    star.SetActive(false);
    hud.starIcons[i] = &star;
  }

  // The song being played, under the bar.
  Text(scene, "songTitle", canvas, {0.5f, 0.0f}, {0.0f, 132.0f}, {480.0f, 30.0f}, "", 22)
      .gameObject()
      .AddComponent<SongTitleLabel>();

  GameObject& effectScore = UIElement(scene, "effectScore", canvas, {0.5f, 0.35f}, Vec2(0.0f), {400.0f, 80.0f});
  effectScore.AddComponent<engine::UIText>("", 56).SetColor(Palette::kGold);
  effectScore.AddComponent<engine::AnimatorController>(ScoreEffectController());
  hud.effectScore = &effectScore;

  hud.godModeIndicator =
      &UIElement(scene, "godModeIndicator", canvas, {0.0f, 1.0f}, {12.0f, -12.0f}, {200.0f, 28.0f}, {0.0f, 1.0f});
  hud.godModeIndicator->AddComponent<engine::UIText>("GOD MODE OFF", 18);
  hud.godModeIndicator->SetActive(false);
  // Above the landing map, which fills the corner below it.
  hud.sfxIndicator =
      &UIElement(scene, "sfxIndicator", canvas, {1.0f, 1.0f}, {-12.0f, -152.0f}, {200.0f, 28.0f}, {1.0f, 1.0f});
  hud.sfxIndicator->AddComponent<engine::UIText>("SFX OFF", 18);
  hud.sfxIndicator->SetActive(false);

  // Everything below the scoreboard and the bar is the play area.
  constexpr float kPlayAreaTop = 140.0f;
  hud.touchSurface =
      &UIElement(scene, "touchSurface", canvas, {0.5f, 1.0f}, Vec2(0.0f),
                 {engine::Canvas::kReferenceWidth, engine::Canvas::kReferenceHeight - kPlayAreaTop}, {0.5f, 1.0f});

  GameObject& tutorial = scene.CreateObject("tutorialOverlay");
  tutorial.AddComponent<engine::Canvas>(10);
  UIElement(scene, "tutorialPanel", tutorial, {0.5f, 0.7f}, {0.0f, 20.0f}, {440.0f, 250.0f})
      .AddComponent<UIPanel>(Palette::kInk, 30.0f, Palette::kRim, 3.0f);
  Text(scene, "tutorialHint", tutorial, {0.5f, 0.7f}, {0.0f, -50.0f}, {420.0f, 100.0f}, "Hold and drag\nto play!", 40)
      .SetColor(Palette::kText);
  UIElement(scene, "tutorialHand", tutorial, {0.5f, 0.7f}, {0.0f, 50.0f}, {300.0f, 110.0f}).AddComponent<DragHint>();
  tutorial.SetActive(false);  // the gate shows it when a song starts
  hud.tutorialOverlay = &tutorial;

  // Shown when the match stops (a miss, the end of the song): the court dims behind the overlay
  // card and the panels that answer the stop.
  GameObject& dimmer = scene.CreateObject("dimmer");
  dimmer.AddComponent<engine::Canvas>(5);
  UIElement(scene, "dimmerVeil", dimmer, {0.5f, 0.5f}, Vec2(0.0f),
            {engine::Canvas::kReferenceWidth, engine::Canvas::kReferenceHeight})
      .AddComponent<UIPanel>(Palette::kDimmer, 0.0f);
  hud.dimmer = &dimmer;
  return hud;
}

// The composition root: the scene's installer, the service installer and the project installer
// declare every binding, plus the device's own services.
void Bind(Scene& scene, GameObject& installers, const MatchSceneAssets& assets) {
  engine::Injector& in = scene.injector();
  installers.GetComponent<Halvex::GameIntaller>()->InstallBindings(in);
  ServiceAssetContext services;
  services.gameConfig = assets.gameConfig;
  services.adsProvider = assets.adsProvider;
  services.analytics = assets.analytics;
  services.InstallBindings(in);
  installers.GetComponent<ProjectInstaller>()->InstallBindings(in);
  in.BindInstance<engine::Haptics>(assets.haptics);
  if (assets.application) in.BindInstance<engine::Application>(assets.application);
}

}  // namespace

void MatchSceneBuilder::Register(engine::Engine& engine, const MatchSceneAssets& assets) {
  engine.RegisterScene(kSceneName, [&assets](Scene& scene) { Build(scene, assets); });
}

void MatchSceneBuilder::Build(Scene& scene, const MatchSceneAssets& assets) {
  RB_ASSERT(assets.gameData && assets.gameConfig && assets.haptics,
            "the match scene needs the tuning values, the game configuration and the haptics");

  // The managers come first: the game state manager finds the ball at its creation, before any
  // other component registers on the ball's lists through it.
  GameObject& installers = scene.CreateObject("installers");
  installers.AddComponent<Halvex::GameIntaller>();
  installers.AddComponent<ProjectInstaller>();
  installers.AddComponent<RemoteConfigManager>();
  installers.AddComponent<NotificationsManager>();
  // Starts the launch's ad and analytics services as the scene starts.
  installers.AddComponent<ApplicationActions>(assets.application);

  GameObject& managers = scene.CreateObject("managers");
  auto& gameStateManager = managers.AddComponent<Halvex::GameStateManager>();
  auto& music = managers.AddComponent<MusicManager>();
  // The list read only the songs' index entries: the song about to be played is read whole now.
  GlobalInfos::currentSongData = assets.gameConfig->Complete(GlobalInfos::currentSongData);
  music.allSongsDataArray = assets.gameConfig->songsList;
  managers.AddComponent<Halvex::RhythmizationManager>();
  auto& spawner = managers.AddComponent<Halvex::SpawnManager>();
  auto& path = managers.AddComponent<PathManager>();
  auto& settings = scene.CreateObject("settings").AddComponent<GameSettings>();
  settings.gameData = assets.gameData;

  const Court court = BuildCourt(scene, assets);
  const Hud hud = BuildHud(scene);
  EffectsSceneBuilder::Build(scene, {court.root, court.ball, court.paddle, court.opponent, &managers}, assets);
  // A second miss shows the tutorial's overlay as the result screen opens: the screen covers it.
  MenusBuilder::Build(scene, managers).endGamePanel->AddComponent<ScreenCover>().covered = hud.tutorialOverlay;

  GameObject& camera = scene.CreateObject("camera");
  camera.transform().SetLocalPosition(CourtLayout::cameraPosition);
  camera.transform().SetLocalEulerAngles(CourtLayout::cameraAngles);
  auto& view = camera.AddComponent<engine::Camera>();
  view.SetFieldOfView(CourtLayout::cameraFieldOfView);
  view.SetClipPlanes(0.5f, 400.0f);
  view.SetClearColor(Palette::kSky);
  camera.AddComponent<CameraManager>();

  auto& tutorial = scene.CreateObject("tutorial").AddComponent<Halvex::TutorialManager>();

  GameObject& feedback = scene.CreateObject("feedback");
  auto& effects = feedback.AddComponent<EffectTrigger>();
  auto& playerFeedback = feedback.AddComponent<PlayerFeedback>();
  auto& starTracker = feedback.AddComponent<Halvex::GameProgress>();

  auto& board = hud.scoreboard->AddComponent<Board>();
  auto& boardView = hud.scoreboard->AddComponent<BoardViev>();
  hud.progressBar->gameObject().AddComponent<GameProgress>().progressBar = hud.progressBar;
  auto& surface = hud.touchSurface->AddComponent<TouchSurface>();

  // The values the components leave to the scene.
  gameStateManager.loadingCanvas = hud.dimmer;
  settings.godModeButton = hud.godModeIndicator;
  settings.sfxModeButton = hud.sfxIndicator;
  path.paddlePoint = court.markers[0];
  path.fromAIMidPoint = court.markers[1];
  path.fromPaddleMidPoint = court.markers[2];
  path.AIPoint = court.markers[3];
  spawner.ball = court.ball;
  spawner.player = court.player;
  spawner.AI = court.opponent;
  spawner.spawnableObject = court.ball;
  spawner.trashCollector = &court.trash->transform();
  spawner.effectScore = hud.effectScore;
  tutorial.tutCanvas = hud.tutorialOverlay;

  auto& ballLogic = *court.ball->GetComponent<ObjectLogic>();
  ballLogic.ballEffects = court.ball->GetComponent<BallEffects>();
  ballLogic.objectCollisionsLogic = court.ball->GetComponent<ObjectCollisionsLogic>();
  auto* ballAnimator = court.ball->GetComponent<engine::AnimatorController>();
  auto& character = *court.player->GetComponent<CharacterAnimation>();
  character.animator = court.player->GetComponent<engine::AnimatorController>();
  character.ballanimator = ballAnimator;
  auto& opponent = *court.opponent->GetComponent<MoveAIPaddle>();
  opponent.animator = court.opponent->GetComponent<engine::AnimatorController>();
  opponent.ballanimator = ballAnimator;
  auto& paddle = *court.paddle->GetComponent<PaddleController>();
  paddle.characterAnimation = &character;

  boardView.board = &board;
  boardView.playerScore = hud.playerScore;
  boardView.AIScore = hud.aiScore;
  effects.firstStarParticle = court.starEffects[0];
  effects.secoundStarParticle = court.starEffects[1];
  effects.thirdStarParticle = court.starEffects[2];
  playerFeedback.ballEffects = court.ballEffect;
  playerFeedback.playerEffects = court.playerEffect;
  starTracker.star1 = hud.starIcons[0];
  starTracker.star2 = hud.starIcons[1];
  starTracker.star3 = hud.starIcons[2];
  // Each star reached shows on the scoreboard: the tracker adds the point right after telling
  // its listener, so the text is refreshed on the next frame.
  starTracker.onStarReach.Subscribe(&starTracker, 0,
                                    [view = &boardView](int) { view->Invoke(&BoardViev::ChangePlayerScore, 0.0); });

  auto& keys = court.paddle->AddComponent<PaddleKeys>();
  keys.paddle = &paddle;
  keys.tutorial = &tutorial;

  // One press both lets play run and starts the drag; the release ends both.
  surface.onPointerDown = {[&tutorial] { tutorial.OnButtonDown(); }, [&paddle] { paddle.OnMouseButtonDown(); }};
  surface.onPointerUp = {[&tutorial] { tutorial.OnButtonUp(); }, [&paddle] { paddle.OnMouseButtonUp(); }};

  keys.pause = &PausePanelBuilder::Build(scene, *scene.FindObject("hud"), *managers.GetComponent<MenuController>());

  Bind(scene, installers, assets);
}
