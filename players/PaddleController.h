// The player's paddle, steered with one finger: a press anywhere on the play area and a drag
// left or right moves the paddle sideways in proportion to the finger's travel, measured from
// where the paddle was when the finger went down, and never past the court's paddle range.
// Every drag frame reports the paddle's position and its change (onPaddleMove). It moves its
// own object's local position; the paddle's height and depth come from its parent.
// The scene's touch surface calls OnMouseButtonDown / OnMouseButtonUp. Main thread only.
#pragma once

#include "engine/core/Component.h"
#include "engine/events/Event.h"

class CameraManager;
class CharacterAnimation;

class PaddleController : public engine::Component {
 public:
  // Raised every drag frame with (moveX, diff): the paddle's place on a 0..4 scale across its
  // range, and how far it went since the previous report.
  engine::Event<float, float> onPaddleMove;
  // The paddle's x at the previous drag report; kept between drags.
  float savedPaddleX = 0.0f;
  // Told when the finger goes up; set by the scene.
  CharacterAnimation* characterAnimation = nullptr;
  // The paddle's local x after the latest drag frame; the camera tilts by it.
  float actualPlayerPosytionX = 0.0f;

  void OnCreate() override;
  void OnStart() override;
  void OnFrame() override;

  void OnMouseButtonDown();
  void OnMouseButtonUp();
  // Moves the paddle sideways by `dx` (world units), never past the range, and reports it as a
  // drag frame does: the keys' and the controller's way of steering.
  void SteerBy(float dx);
  // The steering keys were let go: the character stops running, as when the finger goes up.
  void SteerStopped();
  // 0 at the left bound of the range, 2 at the centre, 4 at the right bound.
  float GetPaddleXPositionRelativeToScreen(float pos) const;

  bool IsDragging() const { return dragging; }

 private:
  void DragStep();
  // Brings the paddle back inside the range and reports where it stands.
  void KeepInRangeAndReport();

  bool dragging = false;
  float savedPosDown = 0.0f;
  float savedLocalPosX = 0.0f;
  CameraManager* cameraManager = nullptr;
};
