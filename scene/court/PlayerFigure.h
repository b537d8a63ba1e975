// A stylised table-tennis player drawn from boxes, a ball head and cylinder limbs, posed every
// frame from the AnimatorController on its own object: the current state picks the pose and
// the state's normalizedTime() moves through it (the stroke arm swings through a forehand or a
// backhand, the serve tosses and strikes, a super attack jumps into a smash, a run leans toward
// its side and strides with the speed parameter, a lost point slumps). One class draws both
// players; the look (colours, facing, size, where the body stands beside the object) is a
// parameter. Without a controller it stands idle. A figure given a paddle of its own scene
// object (the player's, which the drag moves) stands beside it and holds its handle: the body
// goes where the paddle goes, and the paddle arm reaches the handle with a bending elbow in
// every pose (stepping toward it when it is out of reach). Main thread only.
#pragma once

#include <string>

#include "engine/base/Math.h"
#include "engine/base/Color.h"
#include "engine/render/Drawable.h"
#include "scene/Palette.h"

namespace engine {
class AnimatorController;
}

class PaddleVisual;

class PlayerFigure : public engine::Drawable {
 public:
  struct Look {
    engine::Color shirt = Palette::kPlayerTeal;
    engine::Color shorts = Palette::kShorts;
    engine::Color skin = Palette::kSkins[0];
    engine::Color hair = Palette::kHair;
    engine::Color shoes = Palette::kLineWhite;
    engine::Color paddle = Palette::kPaddleRed;
    // Degrees about y: 0 faces +z (down the table from the player's end), 180 faces back.
    float facing = 0.0f;
    // World units per metre of the figure (the figure is about 1.75 m tall).
    float scale = 9.0f;
    // Where the body stands from the object's origin, in the object's space; with a held paddle,
    // its x is from the paddle's x instead.
    engine::Vec3 offset{0.0f};
    // Whether the figure draws a paddle of its own in its hand.
    bool holdsPaddle = true;
    // A paddle of another object that the figure holds by its handle (instead of its own).
    const PaddleVisual* heldPaddle = nullptr;
    // The controller's float that says how fast a run is.
    std::string speedParameter = "Speed";
  };

  // A pose: the angles (degrees, x/y/z Euler) of the body parts and how the whole stands.
  struct Pose {
    engine::Vec3 torso{0.0f};
    engine::Vec3 head{0.0f};
    engine::Vec3 leftArm{0.0f, 0.0f, -12.0f};
    engine::Vec3 rightArm{0.0f, 0.0f, 12.0f};
    engine::Vec3 leftLeg{0.0f};
    engine::Vec3 rightLeg{0.0f};
    float lean = 0.0f;  // roll of the whole body toward its own right (+) or left (-)
    float lift = 0.0f;  // metres off the floor (a jump), negative to crouch
  };

  PlayerFigure() = default;
  explicit PlayerFigure(Look look) : look_(std::move(look)) {}

  // The pose for a controller state at a normalised time, with the run speed parameter.
  static Pose PoseFor(const std::string& state, double normalizedTime, float speed);

  Pose currentPose() const;
  // The middle of the paddle hand, and of the handle of the paddle the figure holds, in the
  // world this frame.
  engine::Vec3 HandPosition() const;
  engine::Vec3 HeldHandlePosition() const;
  void Draw(engine::DrawList& list) const override;

 private:
  // The figure's joints in the world for this frame. An arm is two segments, each a frame whose
  // -y runs along it from its root: the sleeve from the shoulder, the forearm from the elbow.
  struct Rig {
    engine::Mat4 hips, torso, neck;
    engine::Mat4 hip[2];
    engine::Mat4 upperArm[2], forearm[2];
    engine::Vec3 hand[2];
  };
  Rig BuildRig() const;
  Rig RigAt(const Pose& pose, const engine::Mat4& base) const;
  engine::Mat4 Base(const engine::Vec3& shift) const;
  void ReachForHandle(Rig& rig, const engine::Vec3& handle) const;

  Look look_;
};
