// The triangles of the built-in mesh shapes, in the shape's own space (one unit across each
// axis, centred on the origin): a cube, a sphere, a cylinder along y, a plane in x-z facing up
// and a quad in x-y facing -z (towards a camera looking along +z). Each face's outward normal
// is cross(b - a, c - a). Built once, shared, read-only: safe to read from any thread.
#pragma once

#include <array>
#include <vector>

#include "engine/base/Math.h"
#include "engine/render/MeshRenderer.h"

namespace engine {

class ShapeMesh {
 public:
  using Triangle = std::array<Vec3, 3>;

  static const std::vector<Triangle>& Of(MeshShape shape);

  // Around the sphere and the cylinder, and from pole to pole of the sphere.
  static constexpr int kSlices = 12;
  static constexpr int kStacks = 8;
};

}  // namespace engine
