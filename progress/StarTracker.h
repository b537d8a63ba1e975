// The in-match star tracker (Halvex::GameProgress; the progress bar is ::GameProgress in
// progress/GameProgress.h). Every time the ball arrives somewhere it checks the song's
// completion fraction against the star thresholds and, when something listens to onStarReach,
// celebrates each newly reached star once per scene: the listener hears the star number, the
// star icon and its particle effect switch on and the player scores a point on the board.
// Without a listener the thresholds are still tracked but nothing is shown.
//
// The fraction is fed from the rhythm walk's song progress at every check, the same value the
// result screen turns into stars. Main thread only.
#pragma once

#include "engine/core/Component.h"
#include "engine/events/Event.h"

namespace engine {
class GameObject;
class UIImage;
}  // namespace engine

class BallEffects;
class Board;
class BoardViev;
class CharacterAnimation;
class EffectTrigger;

namespace Halvex {

class GameStateManager;
class RhythmizationManager;

class GameProgress : public engine::Component {
 public:
  // The fraction past which the opening super-shot window closes.
  static constexpr float kSuperShotWindow = 0.25f;

  EffectTrigger* starEffectTrigger = nullptr;
  Board* board = nullptr;
  CharacterAnimation* characterAnimation = nullptr;
  // Star n may still be shown.
  bool star1reach = false;
  bool star2reach = false;
  bool star3reach = false;
  // Star 1 / star 2 has not been announced yet.
  bool starCheck1 = false;
  bool starCheck2 = false;
  bool superShot1 = true;
  // Star 3 has not been announced yet.
  bool starCheck4 = false;
  // Hears each newly reached star's number, 1 to 3.
  engine::Event<int> onStarReach;
  // The divisor of SaveScore; must not be 0 there.
  float Max = 1.0f;
  int mCurrentValue = 0;
  // The completion fraction, 0 to 1.
  float mCurrentProcent = 0.0f;
  // The highest star threshold passed so far, 0 to 3.
  int starReached = 0;
  // The fraction seen by the last check, or the result of SaveScore.
  float savedScore = 0.0f;
  RhythmizationManager* rhythmizationManager = nullptr;
  GameStateManager* gameStateManager = nullptr;
  // The in-match star icons, inactive until shown; set by the scene.
  engine::GameObject* star1 = nullptr;
  engine::GameObject* star2 = nullptr;
  engine::GameObject* star3 = nullptr;

  // Kept for the scene's health-bar style display; no operation reads them.
  int plusValue = 10;
  float Min = 0.0f;
  float percentage = 0.0f;
  engine::UIImage* ImgHealtBar = nullptr;
  engine::GameObject* winThereStarParticle = nullptr;
  BallEffects* ballEffects = nullptr;
  bool starReach = false;
  BoardViev* boardViev = nullptr;
  bool starCheck3 = false;

  void OnCreate() override;
  void Inject(engine::Injector& in) override;
  void OnStart() override;
  void OnFrame() override;

  // Registered on the ball's every arrival.
  void AddValue();
  void CheckAndSetupStars();
  void ActiveStarOne();
  void ActiveStarTwo();
  void ActiveStarTree();
  void SetHealth();
  // 100 once the song was finished, else the fraction in whole percent (truncated).
  int CurrentPercent() const;
  int CurrentValue() const { return mCurrentValue; }
  float GetSongComplitionPercentage();
  int ProgresInProcent() const;
  int GetStarsComplitionInfo() const { return starReached; }
  void SaveScore();
  void SetUpMaxProgres() {}

 private:
  void SetupInvokes();
  // Star `star` (1 to 3) is announced once: with a listener, it hears the number and the star
  // is shown; without one, the chance passes.
  void Announce(int star, bool& unannounced);
  // Shows a star once: its icon, its particle effect and a point for the player.
  void ShowStar(bool& reach, engine::GameObject* icon, void (EffectTrigger::*effect)(), const char* field);
};

}  // namespace Halvex
