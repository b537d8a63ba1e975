// A component that draws itself: game visuals that are more than one built-in shape (the
// table with its lines, the net, the posed players) derive from it and emit triangles,
// pictures and texts into the frame's DrawList. The renderer calls Draw once per frame for
// every live Drawable. One under a Canvas is drawn with that canvas, in hierarchy order, so
// its canvas shapes layer with the UI around it; any other is drawn with the world, before
// the canvases. Draw runs on the main thread during the render step and must not change the
// scene.
#pragma once

#include "engine/core/Component.h"
#include "engine/render/DrawList.h"

namespace engine {

class Drawable : public Component {
 public:
  virtual void Draw(DrawList& list) const = 0;

 protected:
  Drawable() = default;
  Drawable(const Drawable&) = default;
};

}  // namespace engine
