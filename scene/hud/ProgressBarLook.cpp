/*
 * Draws the bar from the fill amount of the UIImage on the same object, in layers: track, fill
 * with its shine, then the star marks on top so the fill never hides them. Nothing is drawn unless
 * both the image and a RectTransform are present.
 */
#include "scene/hud/ProgressBarLook.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIImage.h"
#include "scene/court/VisualShapes.h"
#include "scene/Palette.h"

void ProgressBarLook::Draw(engine::DrawList& list) const {
  const auto* rect = gameObject().GetComponent<engine::RectTransform>();
  const auto* image = gameObject().GetComponent<engine::UIImage>();
  if (!rect || !image) return;
  const engine::Rect bar = rect->canvasRect();
  const float border = 3.0f;
  // The track extends 3 pixels beyond the rectangle on each side, so it frames a full bar too.
  const engine::Rect track{bar.x - border, bar.y - border, bar.width + 2.0f * border, bar.height + 2.0f * border};
  VisualShapes::RoundedRect(list, track, 0.5f * track.height, track_);
  const float amount = std::clamp(image->fillAmount(), 0.0f, 1.0f);
  if (amount > 0.0f) {
    // Never thinner than its own height, so a small amount still shows as a round pill.
    const float width = std::max(bar.height, amount * bar.width);
    // For a bar of 200 by 20, an amount of 0.05 would be 10 wide and is raised to 20, a full
    // circle.
    VisualShapes::RoundedRect(list, {bar.x, bar.y, width, bar.height}, 0.5f * bar.height, fill_);
    VisualShapes::RoundedRect(list,
                              {bar.x + 0.25f * bar.height, bar.y + 2.0f, width - 0.5f * bar.height, 0.3f * bar.height},
                              0.15f * bar.height, Palette::kProgressShine);
  }
  // Each threshold is a fraction of the bar's width, the same scale as the fill, so the fill's end
  // reaches a star's centre at that amount.
  for (float at : kStarThresholds) {
    const engine::Vec2 centre{bar.x + at * bar.width, bar.y + 0.5f * bar.height};
    // The larger star behind shows as an outline around the smaller one.
    VisualShapes::Star(list, centre, 17.0f, Palette::kInk);
    VisualShapes::Star(list, centre, 13.0f, Palette::kStarSlot);
  }
}
