#include "scene/hud/StarIcon.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "scene/court/VisualShapes.h"
#include "scene/Palette.h"

void StarIcon::Draw(engine::DrawList& list) const {
  const auto* rect = gameObject().GetComponent<engine::RectTransform>();
  if (!rect) return;
  const engine::Rect r = rect->canvasRect();
  const float radius = 0.5f * std::min(r.width, r.height);
  VisualShapes::Star(list, r.center(), radius + 3.0f, Palette::kGoldRim);
  VisualShapes::Star(list, r.center(), radius, gold_);
  VisualShapes::Star(list, r.center() - engine::Vec2(0.0f, 0.12f * radius), 0.45f * radius, Palette::kStarShine);
}
