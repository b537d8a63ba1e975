// The tutorial's gesture: a pointing hand pressed on the screen with a double arrow under it,
// sliding from side to side to show "hold and drag". Fills its RectTransform; the slide runs
// on real time so it moves while play is held still. Main thread only.
#pragma once

#include "engine/base/Color.h"
#include "engine/render/Drawable.h"

class DragHint : public engine::Drawable {
 public:
  void Draw(engine::DrawList& list) const override;
};
