#include "scene/effects/FloorSplash.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/SpriteRenderer.h"
#include "scene/builders/CourtLayout.h"

void FloorSplash::OnLateFrame() {
  engine::Transform& t = transform();
  const engine::Vec3 at = t.position();
  const bool nearEnd = at.z < CourtLayout::netZ;
  const engine::Vec3 floor{at.x, CourtLayout::floorY + kLift, nearEnd ? std::max(at.z, kNearestZ) : at.z};
  if (at != floor) t.SetPosition(floor);
  // One sorting point for each end, a little beyond its landings: behind the player who stands
  // on them, and, at the far end, behind the table that hides them.
  const float endZ = nearEnd ? CourtLayout::paddlePoint.z : CourtLayout::AIPoint.z;
  if (auto* sprite = gameObject().GetComponent<engine::SpriteRenderer>())
    sprite->SetSortPoint(engine::Vec3(0.0f, CourtLayout::floorY, endZ + 3.0f));
}
