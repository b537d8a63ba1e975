// Draws one of a few built-in shapes at its object's Transform with its own Material (each
// renderer holds its own copy, so fading one ball's colour leaves the others alone). A shape
// spans one unit along each axis at scale 1, centred on the object. Main thread only.
#pragma once

#include "engine/core/Component.h"
#include "engine/render/Material.h"

namespace engine {

enum class MeshShape { Cube, Sphere, Cylinder, Plane, Quad };

class MeshRenderer : public Component {
 public:
  explicit MeshRenderer(MeshShape shape = MeshShape::Cube, Material material = Material())
      : shape_(shape), material_(std::move(material)) {}

  MeshShape shape() const { return shape_; }
  void SetShape(MeshShape shape) { shape_ = shape; }
  Material& material() { return material_; }
  const Material& material() const { return material_; }
  void SetMaterial(Material material) { material_ = std::move(material); }

 private:
  MeshShape shape_;
  Material material_;
};

}  // namespace engine
