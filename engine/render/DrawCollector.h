// Gathers what a scene shows into a DrawList. The world: every live MeshRenderer (its shape in
// its Material's main colour), SpriteRenderer (drawn over the meshes), ParticleSystem (flat
// squares facing the camera, sorted among the meshes, fading out with age) and Drawable that
// is not under a Canvas. Then the UI: every top-level
// Canvas by sort order (ties in scene order), walked depth-first from its object: each active
// object's UIImage, RawImage, UIText and Drawable components in the order they were added,
// then its children in order. A UI element without a RectTransform fills the whole canvas; UI
// elements outside any Canvas are not drawn. Under a canvas item that hides everything below
// it (see ScreenComposer::CoveringItem) the world is not gathered. Main thread only.
#pragma once

#include "engine/render/DrawList.h"

namespace engine {

class GameObject;
class Scene;

class DrawCollector {
 public:
  // Adds to `list` (it is not cleared first).
  static void Collect(const Scene& scene, DrawList& list);

 private:
  static void CollectWorld(const Scene& scene, DrawList& list);
  static void CollectCanvases(const Scene& scene, DrawList& list);
  static void CollectCanvas(const GameObject& object, DrawList& list);
};

}  // namespace engine
