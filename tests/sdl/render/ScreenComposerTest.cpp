#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <random>
#include <utility>
#include <vector>

#include "engine/render/CameraView.h"
#include "engine/render/DrawList.h"
#include "engine/render/ScreenComposer.h"
#include "engine/render/Texture.h"

namespace {

using engine::Color;
using engine::DrawList;
using engine::Rect;
using engine::ScreenComposer;
using engine::Vec2;
using engine::Vec3;

constexpr Rect kArea{0, 0, 540, 960};

// Looks along +z from the origin; 90 degrees vertically, so depth 5 spans y -5..5.
const engine::CameraView kView({0, 0, 0}, engine::Quat(1, 0, 0, 0), 90.0f, 0.1f, 100.0f, kArea);

// A square facing the camera (normal -z) centred at (x, y, z).
void AddFacingSquare(DrawList& list, Vec3 c, float half, Color color, engine::DrawFace face = {}) {
  list.AddQuad(c + Vec3(-half, -half, 0), c + Vec3(-half, half, 0), c + Vec3(half, half, 0), c + Vec3(half, -half, 0),
               color, face);
}

float AreaOf(const ScreenComposer& composer) {
  float area = 0.0f;
  const auto& v = composer.vertices();
  for (std::size_t i = 0; i + 2 < v.size(); i += 3) {
    const Vec2 a = v[i].position, b = v[i + 1].position, c = v[i + 2].position;
    area += 0.5f * std::abs((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x));
  }
  return area;
}

TEST(RenderComposer, OneSidedFacesSeenFromBehindAreSkipped) {
  struct Case {
    bool reversed;
    bool twoSided;
    std::size_t vertices;
  };
  for (const Case c : {Case{false, false, 6}, Case{true, false, 0}, Case{true, true, 6}}) {
    DrawList list;
    const Vec3 a(-1, -1, 10), b(-1, 1, 10), d(1, 1, 10), e(1, -1, 10);
    if (c.reversed)
      list.AddQuad(e, d, b, a, engine::kWhite, {.twoSided = c.twoSided});
    else
      list.AddQuad(a, b, d, e, engine::kWhite, {.twoSided = c.twoSided});
    ScreenComposer composer;
    composer.Compose(list, &kView, kArea);
    EXPECT_EQ(composer.vertices().size(), c.vertices) << c.reversed << c.twoSided;
  }
}

TEST(RenderComposer, ShadesEachFaceByItsAngleToTheLight) {
  const Color base = Color::FromBytes(200, 100, 50);
  struct Case {
    const char* what;
    bool floor;  // facing up instead of facing the camera
    bool lit;
    std::uint8_t red;
  };
  const Case cases[] = {
      {"facing the light", false, true, 200}, {"across the light", true, true, 100}, {"unlit", true, false, 200}};
  for (const Case& c : cases) {
    DrawList list;
    if (c.floor)
      list.AddQuad({-1, -1, 4}, {-1, -1, 6}, {1, -1, 6}, {1, -1, 4}, base, {.lit = c.lit});
    else
      AddFacingSquare(list, {0, 0, 5}, 1, base, {.lit = c.lit});
    ScreenComposer composer;
    composer.SetLight({{0, 0, -1}, 0.5f});
    composer.Compose(list, &kView, kArea);
    ASSERT_FALSE(composer.vertices().empty()) << c.what;
    for (const auto& v : composer.vertices()) EXPECT_EQ(v.color[0], c.red) << c.what;
    EXPECT_EQ(composer.vertices()[0].color[3], 255) << c.what;
  }
}

TEST(RenderComposer, DrawsTrianglesFarToNearThenPicturesBySortingOrder) {
  DrawList list;
  AddFacingSquare(list, {0, 0, 3}, 0.1f, Color::FromBytes(255, 0, 0));   // near, added first
  AddFacingSquare(list, {0, 0, 20}, 1.0f, Color::FromBytes(0, 0, 255));  // far
  DrawList::Picture high;
  high.corners = {Vec3(-1, 1, 30), Vec3(1, 1, 30), Vec3(1, -1, 30), Vec3(-1, -1, 30)};
  high.color = Color::FromBytes(0, 255, 0);
  high.sortingOrder = 1;
  DrawList::Picture low = high;
  low.color = Color::FromBytes(255, 255, 0);
  low.sortingOrder = 0;
  list.AddPicture(high);
  list.AddPicture(low);
  ScreenComposer composer;
  composer.SetLight({{0, 0, -1}, 1.0f});
  composer.Compose(list, &kView, kArea);

  // The colour of each run of six vertices, in drawing order.
  std::vector<std::array<std::uint8_t, 4>> order;
  for (std::size_t i = 0; i < composer.vertices().size(); i += 6) order.push_back(composer.vertices()[i].color);
  const std::vector<std::array<std::uint8_t, 4>> expected{
      {0, 0, 255, 255}, {255, 0, 0, 255}, {255, 255, 0, 255}, {0, 255, 0, 255}};
  EXPECT_EQ(order, expected);
}

// Many pieces, many of them tied: the world's triangles far to near, then the pictures by
// sorting order (negative ones first) and far to near within one, and pieces tied on both in
// the order they were added. Each piece is told by its colour.
TEST(RenderComposer, OrdersManyPiecesByLayerSortingOrderAndDepthKeepingTiesInTheirOrder) {
  std::mt19937 random(5);
  // Depths all over, each beside one a thousandth further (a few hundred steps of a float),
  // drawn again and again.
  std::vector<float> depths;
  for (int i = 0; i < 12; ++i) {
    const float depth = std::uniform_real_distribution<float>(5.0f, 60.0f)(random);
    depths.insert(depths.end(), {depth, depth + 0.001f});
  }
  const std::vector<int> orders{-100000, -2, 0, 0, 1, 3, 70000};
  struct Expected {
    int layer, order;
    float depth;
    int id;
  };
  std::vector<Expected> expected;
  DrawList list;
  auto colourOf = [](int id) {
    return Color::FromBytes(static_cast<std::uint8_t>(id & 0xff), static_cast<std::uint8_t>(id >> 8), 7);
  };
  for (int id = 0; id < 600; ++id) {
    const float depth = depths[random() % depths.size()];
    const Vec3 at(static_cast<float>(static_cast<int>(random() % 9) - 4) * 0.1f * depth / 5.0f, 0.0f, depth);
    if (id % 3 == 0) {  // a world square: two triangles at one depth
      AddFacingSquare(list, at, 0.05f, colourOf(id), {.lit = false});
      expected.push_back({0, 0, depth, id});
      continue;
    }
    DrawList::Picture picture;
    picture.corners = {at + Vec3(-0.05f, 0.05f, 0), at + Vec3(0.05f, 0.05f, 0), at + Vec3(0.05f, -0.05f, 0),
                       at + Vec3(-0.05f, -0.05f, 0)};
    picture.color = colourOf(id);
    picture.sortingOrder = orders[random() % orders.size()];
    list.AddPicture(picture);
    expected.push_back({1, picture.sortingOrder, depth, id});
  }
  std::stable_sort(expected.begin(), expected.end(), [](const Expected& a, const Expected& b) {
    if (a.layer != b.layer) return a.layer < b.layer;
    if (a.order != b.order) return a.order < b.order;
    return a.depth > b.depth;
  });
  ScreenComposer composer;
  composer.Compose(list, &kView, kArea);

  // The pieces in drawing order, a run of triangles of one colour each.
  std::vector<int> drawn;
  for (std::size_t i = 0; i < composer.vertices().size(); i += 3) {
    const auto& colour = composer.vertices()[i].color;
    const int id = colour[0] | colour[1] << 8;
    if (drawn.empty() || drawn.back() != id) drawn.push_back(id);
  }
  std::vector<int> want;
  for (const Expected& e : expected) want.push_back(e.id);
  EXPECT_EQ(drawn, want);
}

TEST(RenderComposer, ClipsFacesThatReachBehindTheCamera) {
  // A floor one unit below the eye, running from behind the camera far ahead. Every part of it
  // lies below the horizon (y 480); a corner behind the camera projected without clipping would
  // land above it.
  DrawList list;
  list.AddQuad({-10, -1, -10}, {-10, -1, 60}, {10, -1, 60}, {10, -1, -10}, engine::kWhite);
  ScreenComposer composer;
  composer.Compose(list, &kView, kArea);
  ASSERT_FALSE(composer.vertices().empty());
  float lowest = 0.0f;
  for (const auto& v : composer.vertices()) {
    ASSERT_TRUE(std::isfinite(v.position.x) && std::isfinite(v.position.y));
    EXPECT_GE(v.position.y, 480.0f);
    EXPECT_GE(v.position.x, -540.0f - 960.0f);
    EXPECT_LE(v.position.x, 540.0f + 960.0f);
    lowest = std::max(lowest, v.position.y);
  }
  EXPECT_GE(lowest, 960.0f);  // it reaches the bottom of the screen
}

TEST(RenderComposer, CutsBigFacesIntoPiecesThatCoverTheSameArea) {
  struct Case {
    float depth;
    float half;
    bool cut;
  };
  for (const Case c : {Case{50, 0.5f, false}, Case{2, 1.5f, true}}) {
    DrawList list;
    AddFacingSquare(list, {0, 0, c.depth}, c.half, engine::kWhite);
    ScreenComposer composer;
    composer.Compose(list, &kView, kArea);
    if (c.cut)
      EXPECT_GT(composer.vertices().size(), 6u);
    else
      EXPECT_EQ(composer.vertices().size(), 6u);
    // The side in pixels: 2 * half / depth of the half-height 480.
    const float side = 2.0f * c.half / c.depth * 480.0f;
    EXPECT_NEAR(AreaOf(composer), side * side, side * 4.0f) << c.depth;
  }
}

TEST(RenderComposer, BatchesRunsOfOneKindAndMarksSeeThroughOnes) {
  DrawList list;
  for (int i = 0; i < 3; ++i) AddFacingSquare(list, {-2.0f + 2.0f * i, 0, 10.0f + i}, 0.5f, engine::kWhite);
  AddFacingSquare(list, {0, 2, 5}, 0.5f, engine::kWhite.WithAlpha(0.5f));
  ScreenComposer composer;
  composer.Compose(list, &kView, kArea);
  ASSERT_EQ(composer.commands().size(), 2u);
  EXPECT_FALSE(composer.commands()[0].blend);
  EXPECT_EQ(composer.commands()[0].count, 18u);
  EXPECT_TRUE(composer.commands()[1].blend);
  EXPECT_EQ(composer.commands()[1].first, 18u);
}

TEST(RenderComposer, MapsTheCanvasOntoTheGameAreaInWholePixels) {
  DrawList list;
  list.AddUIRect({10.4f, 20, 100, 50}, engine::kWhite);
  list.AddText({"score", {0, 100, 540, 64}, 32, engine::kWhite, engine::TextAlignment::Center, false});
  // Far past any output; see-through, so it does not hide what lies under it.
  list.AddUIRect({-1e7f, -1e7f, 2e7f, 2e7f}, engine::kBlack.WithAlpha(0.5f));
  ScreenComposer composer;
  const Rect half{30, 0, 270, 480};
  composer.Compose(list, nullptr, half);

  ASSERT_EQ(composer.commands().size(), 3u);
  EXPECT_EQ(composer.commands()[1].kind, ScreenComposer::CommandKind::Text);
  const auto& first = composer.commands()[0];
  float minX = 1e9f, maxX = -1e9f;
  for (std::size_t i = first.first; i < first.first + first.count; ++i) {
    const Vec2 p = composer.vertices()[i].position;
    EXPECT_EQ(p.x, std::round(p.x));
    minX = std::min(minX, p.x);
    maxX = std::max(maxX, p.x);
  }
  EXPECT_EQ(minX, 35.0f);  // 30 + 10.4 / 2, to the nearest pixel
  EXPECT_EQ(maxX, 85.0f);
  const auto& text = composer.texts()[0];
  EXPECT_EQ(text.pixelSize, 16);
  EXPECT_EQ(text.rect, (Rect{30, 50, 270, 32}));
  for (std::size_t i = composer.commands()[2].first; i < composer.vertices().size(); ++i) {
    EXPECT_GE(composer.vertices()[i].position.x, 30.0f - 480.0f);
    EXPECT_LE(composer.vertices()[i].position.y, 480.0f + 480.0f);
  }
}

// An opaque flat rectangle over the whole canvas hides the world and the canvas items before it:
// they are not composed. A see-through one, a textured one, or one short of an edge hides nothing.
TEST(RenderComposer, ABackdropOverTheWholeCanvasLeavesOutWhatLiesUnderIt) {
  struct Case {
    Rect rect;
    engine::Color color;
    bool textured;
    bool hides;
  };
  const auto texture = std::make_shared<engine::Texture>(2, 2);
  const std::vector<Case> cases{{{0, 0, 540, 960}, engine::kBlack, false, true},
                                {{-5, -5, 600, 1000}, engine::kBlack, false, true},
                                {{0, 0, 540, 960}, engine::kBlack.WithAlpha(0.99f), false, false},
                                {{0, 0, 540, 960}, engine::kBlack, true, false},
                                {{0, 1, 540, 959}, engine::kBlack, false, false},
                                {{0, 0, 539, 960}, engine::kBlack, false, false}};
  for (const Case& c : cases) {
    DrawList list;
    AddFacingSquare(list, {0, 0, 10}, 0.5f, engine::kWhite);
    list.AddUIRect({10, 10, 20, 20}, engine::kWhite);
    list.AddUIRect(c.rect, c.color, c.textured ? texture : nullptr);
    list.AddUIRect({40, 40, 20, 20}, engine::kWhite);
    ScreenComposer composer;
    composer.Compose(list, &kView, kArea);
    // The backdrop and the rectangle over it, six corners each; or everything.
    EXPECT_EQ(composer.vertices().size() == 12u, c.hides) << c.rect.x << "," << c.rect.width << " " << c.color.a;
    EXPECT_GE(composer.vertices().size(), 12u);
  }
}

// Corners land on the pixel nearest them, a half away from zero, on either side of the origin
// and for every fraction just below and at a half.
TEST(RenderComposer, RoundsCornersToTheNearestPixelAHalfAwayFromZero) {
  const std::vector<std::pair<float, float>> cases{
      {2.5f, 3.0f},   {-2.5f, -3.0f},      {2.4999998f, 2.0f}, {-2.4999998f, -2.0f}, {0.5f, 1.0f},
      {-0.5f, -1.0f}, {0.49999997f, 0.0f}, {7.75f, 8.0f},      {-7.25f, -7.0f},      {1000.5f, 1001.0f}};
  for (const auto& [x, rounded] : cases) {
    DrawList list;
    list.AddUIRect({x, 0, 40, 40}, engine::kWhite);
    ScreenComposer composer;
    composer.Compose(list, nullptr, {0, 0, 540, 960});  // the reference canvas, pixel for pixel
    float left = 1e9f;
    for (const ScreenComposer::Vertex& v : composer.vertices()) left = std::min(left, v.position.x);
    EXPECT_EQ(left, rounded) << x;
  }
}

}  // namespace
