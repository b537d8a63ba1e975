/*
 * Builds the triangle lists of the mesh shapes and hands them out by reference. The cube, plane
 * and quad are put together from flat faces whose direction follows from the order of two
 * half-edge vectors. The sphere and cylinder are sampled at slice angles, and each of their
 * triangles has its winding settled against a point inside the shape. The finished lists live in
 * static storage, so callers never own or rebuild them.
 */
#include "engine/render/ShapeMesh.h"

#include <cmath>
#include <numbers>

namespace engine {
namespace {

using Triangle = ShapeMesh::Triangle;

// Adds the triangle wound so that its normal points away from `inside` (shapes here are
// convex, so a point inside them is enough to tell outward); degenerate ones are dropped.
void AddOutward(std::vector<Triangle>& out, const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& inside) {
  const Vec3 n = glm::cross(b - a, c - a);
  // The length of n is twice the triangle's area, so this drops triangles whose n is shorter than
  // 1e-6.
  if (glm::dot(n, n) < 1e-12f) return;
  // The centroid seen from the inside point gives the outward direction; swapping b and c reverses
  // the normal.
  if (glm::dot(n, (a + b + c) / 3.0f - inside) >= 0.0f)
    out.push_back({a, b, c});
  else
    out.push_back({a, c, b});
}

// Two triangles covering centre +- u +- v, facing cross(u, v).
void AddFace(std::vector<Triangle>& out, const Vec3& centre, const Vec3& u, const Vec3& v) {
  // The first triangle's normal is cross(2u, 2u + 2v) = 4 cross(u, v), so exchanging u and v turns
  // the face round.
  const Vec3 p0 = centre - u - v, p1 = centre + u - v, p2 = centre + u + v, p3 = centre - u + v;
  out.push_back({p0, p1, p2});
  out.push_back({p0, p2, p3});
}

std::vector<Triangle> MakeCube() {
  std::vector<Triangle> t;
  const float h = 0.5f;
  // y cross z is +x; the -x face below gets the same two directions exchanged.
  AddFace(t, {h, 0, 0}, {0, h, 0}, {0, 0, h});
  AddFace(t, {-h, 0, 0}, {0, 0, h}, {0, h, 0});
  AddFace(t, {0, h, 0}, {0, 0, h}, {h, 0, 0});
  AddFace(t, {0, -h, 0}, {h, 0, 0}, {0, 0, h});
  AddFace(t, {0, 0, h}, {h, 0, 0}, {0, h, 0});
  AddFace(t, {0, 0, -h}, {0, h, 0}, {h, 0, 0});
  return t;
}

float SliceAngle(int slice) {
  // Slice kSlices is a full turn, which meets slice 0 to within float rounding.
  return 2.0f * std::numbers::pi_v<float> * static_cast<float>(slice) / ShapeMesh::kSlices;
}

std::vector<Triangle> MakeSphere() {
  std::vector<Triangle> t;
  auto point = [](int stack, int slice) {
    const float polar = std::numbers::pi_v<float> * static_cast<float>(stack) / ShapeMesh::kStacks;
    const float around = SliceAngle(slice);
    return 0.5f * Vec3(std::sin(polar) * std::cos(around), std::cos(polar), std::sin(polar) * std::sin(around));
  };
  const Vec3 centre(0.0f);
  for (int i = 0; i < ShapeMesh::kStacks; ++i)
    for (int j = 0; j < ShapeMesh::kSlices; ++j) {
      const Vec3 a = point(i, j), b = point(i, j + 1), c = point(i + 1, j + 1), d = point(i + 1, j);
      // In the top stack a and b coincide and this triangle is dropped; in the bottom stack c and
      // d do, and the next one is. That leaves 2 * 8 * 12 - 24 = 168 triangles.
      AddOutward(t, a, b, c, centre);
      AddOutward(t, a, c, d, centre);
    }
  return t;
}

std::vector<Triangle> MakeCylinder() {
  std::vector<Triangle> t;
  const Vec3 top(0, 0.5f, 0), bottom(0, -0.5f, 0);
  for (int j = 0; j < ShapeMesh::kSlices; ++j) {
    const Vec3 r0 = 0.5f * Vec3(std::cos(SliceAngle(j)), 0, std::sin(SliceAngle(j)));
    const Vec3 r1 = 0.5f * Vec3(std::cos(SliceAngle(j + 1)), 0, std::sin(SliceAngle(j + 1)));
    // Outward for the side is away from the axis at the same height; caps face away from the centre.
    AddOutward(t, bottom + r0, bottom + r1, top + r1, Vec3(0.0f));
    AddOutward(t, bottom + r0, top + r1, top + r0, Vec3(0.0f));
    AddOutward(t, top, top + r0, top + r1, Vec3(0.0f));
    AddOutward(t, bottom, bottom + r1, bottom + r0, Vec3(0.0f));
  }
  return t;
}

std::vector<Triangle> MakePlane() {
  std::vector<Triangle> t;
  AddFace(t, Vec3(0.0f), {0, 0, 0.5f}, {0.5f, 0, 0});
  return t;
}

std::vector<Triangle> MakeQuad() {
  std::vector<Triangle> t;
  AddFace(t, Vec3(0.0f), {0, 0.5f, 0}, {0.5f, 0, 0});
  return t;
}

}  // namespace

const std::vector<ShapeMesh::Triangle>& ShapeMesh::Of(MeshShape shape) {
  // The first call builds every shape, whichever one it asks for.
  static const std::vector<Triangle> cube = MakeCube();
  static const std::vector<Triangle> sphere = MakeSphere();
  static const std::vector<Triangle> cylinder = MakeCylinder();
  static const std::vector<Triangle> plane = MakePlane();
  static const std::vector<Triangle> quad = MakeQuad();
  switch (shape) {
    case MeshShape::Cube: return cube;
    case MeshShape::Sphere: return sphere;
    case MeshShape::Cylinder: return cylinder;
    case MeshShape::Plane: return plane;
    case MeshShape::Quad: return quad;
  }
  // Reached only by a value that is none of the shapes above.
  return cube;
}

}  // namespace engine
