#include "scene/hud/UIPanel.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "scene/court/VisualShapes.h"

void UIPanel::Draw(engine::DrawList& list) const {
  const auto* rect = gameObject().GetComponent<engine::RectTransform>();
  if (!rect) return;
  engine::Rect r = rect->canvasRect();
  if (rimWidth_ > 0.0f && rim_.a > 0.0f) {
    VisualShapes::RoundedRect(list, r, radius_, rim_);
    r = {r.x + rimWidth_, r.y + rimWidth_, r.width - 2.0f * rimWidth_, r.height - 2.0f * rimWidth_};
  }
  VisualShapes::RoundedRect(list, r, radius_ - rimWidth_, fill_);
}
