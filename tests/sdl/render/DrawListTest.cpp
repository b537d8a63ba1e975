#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/DrawList.h"
#include "engine/render/ShapeMesh.h"

namespace {

using engine::DrawList;
using engine::FillMethod;
using engine::MeshShape;
using engine::Rect;
using engine::Vec2;
using engine::Vec3;

TEST(DrawListShapes, ClosedShapesFaceOutwardAndEncloseTheirVolume) {
  // The divergence theorem gives the enclosed volume from the faces; it only comes out right
  // when every face is wound outward and the surface is closed.
  const float pi = std::numbers::pi_v<float>;
  struct Case {
    MeshShape shape;
    float volume;
    float tolerance;  // faceting makes the round shapes a little smaller
  };
  const Case cases[] = {
      {MeshShape::Cube, 1.0f, 1e-5f}, {MeshShape::Sphere, pi / 6.0f, 0.1f}, {MeshShape::Cylinder, pi / 4.0f, 0.06f}};
  for (const Case& c : cases) {
    float volume = 0.0f;
    for (const auto& t : engine::ShapeMesh::Of(c.shape)) {
      volume += glm::dot(t[0], glm::cross(t[1], t[2])) / 6.0f;
      const Vec3 normal = glm::cross(t[1] - t[0], t[2] - t[0]);
      EXPECT_GT(glm::dot(normal, (t[0] + t[1] + t[2]) / 3.0f), 0.0f) << static_cast<int>(c.shape);
    }
    EXPECT_NEAR(volume, c.volume, c.volume * c.tolerance) << static_cast<int>(c.shape);
  }
}

TEST(DrawListShapes, PlaneFacesUpAndQuadFacesMinusZ) {
  for (const auto& [shape, facing] :
       {std::pair{MeshShape::Plane, Vec3(0, 1, 0)}, std::pair{MeshShape::Quad, Vec3(0, 0, -1)}}) {
    float area = 0.0f;
    for (const auto& t : engine::ShapeMesh::Of(shape)) {
      const Vec3 n = glm::cross(t[1] - t[0], t[2] - t[0]);
      EXPECT_GT(glm::dot(n, facing), 0.0f);
      area += 0.5f * glm::length(n);
    }
    EXPECT_FLOAT_EQ(area, 1.0f);
  }
}

TEST(DrawListShapes, MeshesArePlacedByTheirMatrixAsOneGroup) {
  DrawList list;
  const engine::Mat4 m = glm::scale(glm::translate(engine::Mat4(1.0f), Vec3(0, 0, 5)), Vec3(2, 1, 1));
  list.AddMesh(MeshShape::Cube, m, engine::kWhite);
  list.AddQuad({0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}, engine::kWhite);
  ASSERT_EQ(list.groups().size(), 2u);
  EXPECT_EQ(list.groups()[0].count, 12u);
  EXPECT_EQ(list.groups()[1].first, 12u);
  float maxX = -1e9f, minZ = 1e9f;
  for (std::size_t i = 0; i < 12; ++i)
    for (const Vec3& p : list.triangles()[i].corners) {
      maxX = std::max(maxX, p.x);
      minZ = std::min(minZ, p.z);
    }
  EXPECT_FLOAT_EQ(maxX, 1.0f);
  EXPECT_FLOAT_EQ(minZ, 4.5f);
}

// Every corner of every shape lands exactly where the matrix product puts it, to the bit, for
// matrices that turn, stretch and move (what the composer sorts and snaps must not drift).
TEST(DrawListShapes, MeshCornersAreTheMatrixProductToTheBit) {
  const std::vector<engine::Mat4> matrices{
      engine::Mat4(1.0f),
      glm::translate(engine::Mat4(1.0f), Vec3(0.1f, -3.7f, 12.3f)),
      glm::rotate(glm::scale(glm::translate(engine::Mat4(1.0f), Vec3(-2.5f, 0.3f, 40.0f)), Vec3(1.7f, 0.2f, 3.3f)),
                  0.61f, Vec3(0.3f, 0.9f, -0.2f)),
      glm::rotate(glm::translate(engine::Mat4(1.0f), Vec3(1e3f, 1e-3f, -7.0f)), 2.9f, Vec3(1, 0, 0)),
  };
  for (std::size_t k = 0; k < matrices.size(); ++k)
    for (MeshShape shape :
         {MeshShape::Cube, MeshShape::Sphere, MeshShape::Cylinder, MeshShape::Plane, MeshShape::Quad}) {
      DrawList list;
      list.AddMesh(shape, matrices[k], engine::kWhite);
      const auto& mesh = engine::ShapeMesh::Of(shape);
      ASSERT_EQ(list.triangles().size(), mesh.size());
      for (std::size_t t = 0; t < mesh.size(); ++t)
        for (std::size_t c = 0; c < 3; ++c) {
          const Vec3 want(matrices[k] * engine::Vec4(mesh[t][c], 1.0f));
          const Vec3& got = list.triangles()[t].corners[c];
          ASSERT_TRUE(got.x == want.x && got.y == want.y && got.z == want.z)
              << "matrix " << k << ", shape " << static_cast<int>(shape) << ", triangle " << t << ", corner " << c;
        }
    }
}

// Area and centre of mass of the canvas triangles added last.
struct Coverage {
  float area = 0.0f;
  Vec2 centroid{0.0f};
};

Coverage CoverageOf(const DrawList& list) {
  Coverage c;
  if (list.uiShapes().empty()) return c;
  const auto& shape = list.uiShapes().back();
  for (std::size_t i = shape.first; i < shape.first + shape.count; i += 3) {
    const Vec2 a = list.uiVertices()[i].position, b = list.uiVertices()[i + 1].position,
               d = list.uiVertices()[i + 2].position;
    const float area = 0.5f * std::abs((b.x - a.x) * (d.y - a.y) - (b.y - a.y) * (d.x - a.x));
    c.area += area;
    c.centroid += area * (a + b + d) / 3.0f;
  }
  if (c.area > 0.0f) c.centroid /= c.area;
  return c;
}

TEST(DrawListFill, FilledImagesCoverTheirShareFromTheRightSide) {
  // A 100 x 100 square at (100, 200), centre (150, 250). At multiples of 1/8 turn a radial fill
  // of a square covers exactly that share of it.
  const Rect square{100, 200, 100, 100};
  struct Case {
    FillMethod method;
    float amount;
    float area;
    Vec2 centroid;
  };
  const Case cases[] = {
      {FillMethod::Horizontal, 0.25f, 2500, {112.5f, 250}},
      {FillMethod::Vertical, 0.25f, 2500, {150, 287.5f}},  // from the bottom
      {FillMethod::Radial, 0.125f, 1250, {500.0f / 3, 650.0f / 3}},  // centre, top middle, top-right corner
      {FillMethod::Radial, 0.25f, 2500, {175, 225}},  // the top-right quarter
      {FillMethod::Radial, 0.5f, 5000, {175, 250}},   // the right half
      {FillMethod::Radial, 0.75f, 7500, {475.0f / 3, 775.0f / 3}},  // right half and bottom-left quarter
      {FillMethod::Radial, 1.0f, 10000, {150, 250}},
      {FillMethod::Horizontal, 0.0f, 0, {0, 0}},
  };
  for (const Case& c : cases) {
    DrawList list;
    list.AddUIFilledRect(square, engine::kWhite, nullptr, {0, 0, 1, 1}, c.method, c.amount);
    const Coverage got = CoverageOf(list);
    EXPECT_NEAR(got.area, c.area, 0.5f) << static_cast<int>(c.method) << " " << c.amount;
    if (c.centroid.y > 0.0f) {
      EXPECT_NEAR(got.centroid.x, c.centroid.x, 0.05f) << static_cast<int>(c.method) << " " << c.amount;
      EXPECT_NEAR(got.centroid.y, c.centroid.y, 0.05f) << static_cast<int>(c.method) << " " << c.amount;
    }
  }
}

TEST(DrawListFill, TextureCoordinatesFollowTheCut) {
  DrawList list;
  list.AddUIFilledRect({0, 0, 200, 100}, engine::kWhite, nullptr, {0.5f, 0.0f, 0.5f, 1.0f}, FillMethod::Horizontal,
                       0.5f);
  float maxX = 0.0f, maxU = 0.0f;
  for (const auto& v : list.uiVertices()) {
    maxX = std::max(maxX, v.position.x);
    maxU = std::max(maxU, v.uv.x);
  }
  EXPECT_FLOAT_EQ(maxX, 100.0f);
  EXPECT_FLOAT_EQ(maxU, 0.75f);
}

}  // namespace
