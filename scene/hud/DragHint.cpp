/*
 * Draws the hint from canvas shapes, back to front: track, arrows, touch mark, then the hand.
 * Nothing is stored between frames; the hand's place comes from the clock alone, and the layout
 * from the object's rectangle, without which nothing is drawn.
 */
#include "scene/hud/DragHint.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/time/Time.h"
#include "engine/ui/RectTransform.h"
#include "scene/court/VisualShapes.h"
#include "scene/Palette.h"

using engine::Color;
using engine::Rect;
using engine::Vec2;

namespace {

// A direction of 1 points right and -1 left; the triangle is size long and 1.4 times size wide.
void Arrow(engine::DrawList& list, const Vec2& tip, float direction, float size, const Color& color) {
  const engine::DrawList::UIVertex v[3] = {{tip, Vec2(0.0f)},
                                           {tip + Vec2(-direction * size, -0.7f * size), Vec2(0.0f)},
                                           {tip + Vec2(-direction * size, 0.7f * size), Vec2(0.0f)}};
  list.AddUITriangles(v, color);
}

}  // namespace

void DragHint::Draw(engine::DrawList& list) const {
  const auto* rect = gameObject().GetComponent<engine::RectTransform>();
  if (!rect) return;
  const Rect r = rect->canvasRect();
  const Color& white = Palette::kHintTrack;
  const Color& skin = Palette::kHintHand;
  const Color& outline = Palette::kOutline;

  // The track the finger slides along.
  const float trackY = r.y + 0.8f * r.height;
  const float half = 0.42f * r.width;
  VisualShapes::RoundedRect(list, {r.center().x - half, trackY - 4.0f, 2.0f * half, 8.0f}, 4.0f, white);
  Arrow(list, {r.center().x + half + 18.0f, trackY}, 1.0f, 20.0f, white);
  Arrow(list, {r.center().x - half - 18.0f, trackY}, -1.0f, 20.0f, white);

  // The hand: a palm with a raised finger, pressed onto the track.
  const float slide = std::sin(static_cast<float>(time().realTime()) * 2.4f);
  // The fingertip uses 80% of the half track, so it turns before the ends. In a rectangle 400
  // wide, half is 168 and the tip moves about 134 to each side.
  const Vec2 tip{r.center().x + 0.8f * half * slide, trackY};
  VisualShapes::Disc(list, tip, 14.0f, Palette::kHintTouch);
  const float u = 0.22f * r.height;  // one finger width
  auto block = [&](float x, float y, float w, float h, const Color& c) {
    VisualShapes::RoundedRect(list, {tip.x + x, tip.y + y, w, h}, 0.45f * std::min(w, h), c);
  };
  const float o = 3.0f;
  // Both outline blocks go down before both skin blocks; otherwise the palm's outline would cut
  // across the finger where they join.
  block(-0.5f * u - o, -0.1f * u - o, u + 2 * o, 1.9f * u + 2 * o, outline);
  block(-0.5f * u - o + 0.2f * u, 1.2f * u - o, 2.6f * u + 2 * o, 1.9f * u + 2 * o, outline);
  block(-0.5f * u, -0.1f * u, u, 1.9f * u, skin);
  block(-0.3f * u, 1.2f * u, 2.6f * u, 1.9f * u, skin);
}
