// The paint splashes: where a landing lands on the canvas, how a mask is centred, cut at the
// canvas edge, mirrored and thresholded, that a splash replaces what was there, the canvas
// clear, which destinations paint, and the sprite splashes' drawing order. Landings are raised
// through the spawn manager's flight-complete event, as the rally raises them.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/base/Random.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/UIImage.h"
#include "presentation/PaintingManager.h"
#include "presentation/SpritePaintingManager.h"
#include "tests/game/support/MatchScene.h"

namespace testing_match {
namespace {

using engine::Color;
using engine::Texture;
using engine::Vec3;

// Canvas side in pixels. The landings below pin the court's mapping onto it: x from -10 to 10 and
// z from 32 to 174 each spread over 0 to 512, so x 0, z 103 lands at (256, 256).
constexpr int kCanvas = 512;
constexpr Color kWhite = engine::kWhite;

// White with full alpha at each pixel, so the splash covers the mask's whole rectangle and its
// painted points can be counted exactly.
std::shared_ptr<Texture> OpaqueMask(int w, int h) { return std::make_shared<Texture>(w, h, kWhite, "mask"); }

class PaintingTest : public MatchSceneTest {
 protected:
  // The scene's painter with `masks`; the canvas and the source image are kCanvas square.
  void LoadPainter(std::vector<std::shared_ptr<Texture>> masks) {
    // The masks are captured by value because the builder runs later, when LoadMatch builds the
    // scene; a reference to the parameter would tie it to this call.
    moreObjects = [masks](engine::Scene& s) {
      engine::GameObject& ui = s.CreateObject("paintUi");
      auto& raw = ui.AddComponent<engine::RawImage>(std::make_shared<Texture>(kCanvas, kCanvas, engine::kClear));
      auto& source = ui.AddComponent<engine::UIImage>(engine::Sprite(std::make_shared<Texture>(kCanvas, kCanvas)));
      auto& painter = s.CreateObject("painting").AddComponent<PaintingManager>();
      painter.rawImage = &raw;
      painter.imageSource = &source;
      painter.splashTexturesSmaller = masks;
      s.CreateObject("sprites").AddComponent<SpritePaintingManager>().splashTextures = {
          &s.CreateObject("splashTemplate")};
      s.FindObject("splashTemplate")->AddComponent<engine::SpriteRenderer>();
      // The template stays inactive, so the active sprites found after a landing are only the
      // splashes placed by it.
      s.FindObject("splashTemplate")->SetActive(false);
    };
    LoadMatch();
  }

  PaintingManager& painter() const { return *engine.scene()->FindOne<PaintingManager>(); }
  Texture& canvas() const { return *painter().rawImage->texture(); }
  // A canvas pixel, y up from the lower left.
  Color At(int x, int y) const { return canvas().GetPixel(x, kCanvas - 1 - y); }
  // Paint is recognised by not being opaque white, the colour a cleared canvas has; a pixel that
  // differs in alpha alone also counts.
  bool Painted(int x, int y) const { return At(x, y) != kWhite; }
  void Land(const Vec3& at, DestinationTargets target) { spawner().onAnimationComplete.Raise(at, target); }
  // The canvas points painted, y up.
  std::set<std::pair<int, int>> PaintedPoints() const {
    // The bytes are four to a pixel, row by row from the top. Pixel index 513 is column 1 of row
    // 1, which gives the point (1, 510).
    std::set<std::pair<int, int>> points;
    const auto& bytes = canvas().pixels();
    for (std::size_t i = 0; i < bytes.size(); i += 4)
      if (bytes[i] != 255 || bytes[i + 1] != 255 || bytes[i + 2] != 255 || bytes[i + 3] != 255) {
        const int pixel = static_cast<int>(i / 4);
        points.insert({pixel % kCanvas, kCanvas - 1 - pixel / kCanvas});
      }
    return points;
  }
};

TEST_F(PaintingTest, ALandingAtTheCourtsCornerPaintsOnlyTheQuarterOfTheSplashInsideTheCanvas) {
  LoadPainter({OpaqueMask(64, 64)});
  EXPECT_EQ(PaintingManager::GetSplashId(), 0);
  EXPECT_EQ(At(0, 0), kWhite) << "cleared to opaque white at start";
  Land({-10.0f, 3.0f, 32.0f}, DestinationTargets::Player);  // canvas point (0, 0), whatever the height
  const auto points = PaintedPoints();
  // Centred on (0, 0), the 64-wide mask would span -32 to 31 on both axes; only 0 to 31 is on the
  // canvas, hence 32 by 32 points.
  EXPECT_EQ(points.size(), 32u * 32u);
  EXPECT_TRUE(points.count({0, 0}) && points.count({31, 31}));
  EXPECT_FALSE(points.count({32, 0}) || points.count({0, 32}));
  // The far corner of the court maps to the canvas's top right.
  Land({10.0f, 0.0f, 174.0f}, DestinationTargets::AI);
  // The centre is now (512, 512), one past the last pixel. The mask spans 480 to 543, so 480 to
  // 511 is painted and column 479 is not.
  EXPECT_TRUE(Painted(kCanvas - 1, kCanvas - 1));
  EXPECT_TRUE(Painted(kCanvas - 32, kCanvas - 32));
  EXPECT_FALSE(Painted(kCanvas - 33, kCanvas - 1));
  EXPECT_EQ(PaintingManager::GetSplashId(), 2);
}

TEST_F(PaintingTest, AMaskIsCentredByWholePixelsAndItsCornerIsCutTowardZero) {
  struct Case {
    int maskWidth;
    engine::Vec2 blob;
    int firstColumn, lastColumn, row;
  };
  // A 5-wide mask moves left by 2, not 2.5; an 8-wide mask at 0.3 starts at -3.7, that is -3.
  const Case cases[] = {{5, {100.0f, 50.0f}, 98, 102, 50}, {8, {0.3f, 10.2f}, 0, 4, 10}, {1, {7.9f, 7.9f}, 7, 7, 7}};
  // This mask only gets the painter loaded; each case puts its own in its place before drawing.
  LoadPainter({OpaqueMask(1, 1)});
  for (const Case& c : cases) {
    // Without clearing, the points of the previous case would be counted with this one's.
    painter().ClearTheCanvas();
    painter().splashTexturesSmaller = {OpaqueMask(c.maskWidth, 1)};
    painter().DrawTheImageOfTargetTextureAndAtTargetPosition(c.blob);
    std::set<std::pair<int, int>> expected;
    for (int x = c.firstColumn; x <= c.lastColumn; ++x) expected.insert({x, c.row});
    EXPECT_EQ(PaintedPoints(), expected) << "mask " << c.maskWidth << " wide at " << c.blob.x << ", " << c.blob.y;
  }
}

TEST_F(PaintingTest, OnlyMaskPixelsAboveHalfAlphaPaintMirroredAsDrawnAndInTheDrawnColour) {
  // Mask pixels, y up: (0, 0) opaque, (1, 0) just above half alpha, (2, 1) just below it.
  auto mask = std::make_shared<Texture>(3, 2, engine::kClear);
  // SetPixel counts rows from the top, so in this two-row mask row 1 is y 0 and row 0 is y 1.
  mask->SetPixel(0, 1, kWhite);
  mask->SetPixel(1, 1, kWhite.WithAlpha(128.0f / 255.0f));
  mask->SetPixel(2, 0, kWhite.WithAlpha(127.0f / 255.0f));
  LoadPainter({mask});
  std::set<std::pair<bool, bool>> flipsSeen;
  for (int splash = 0; splash < 24; ++splash) {
    painter().ClearTheCanvas();
    // The same draws the painter makes, in its order: mask, flip x, flip y, colour.
    engine::Random replay = engine.random();
    // The result is dropped since there is one mask to choose from, but the draw has to be made or
    // the flips and colour after it would be read one value too early.
    replay.Range(0, 1);
    const bool flipX = replay.Range(-2.0f, 2.0f) > 0.0f;
    const bool flipY = replay.Range(-2.0f, 2.0f) > 0.0f;
    Color colour;
    colour.r = replay.Value();
    colour.g = replay.Value();
    colour.b = replay.Value();
    colour.a = replay.Value();
    flipsSeen.insert({flipX, flipY});
    painter().DrawTheImageOfTargetTextureAndAtTargetPosition({101.0f, 101.0f});  // corner (100, 100)
    // The two opaque enough pixels share the mask's bottom row. A vertical flip in a mask two
    // pixels high moves that row from 100 to 101.
    const int row = flipY ? 101 : 100;
    // Mirrored over three columns, mask column 0 goes to 102, while the middle column stays at
    // 101. The pixel just below half alpha would add a third point if it were painted.
    const std::set<std::pair<int, int>> expected = {{flipX ? 102 : 100, row}, {101, row}};
    ASSERT_EQ(PaintedPoints(), expected) << "flips " << flipX << flipY;
    // Column 101 is painted under either flip, and its mask alpha is only 128 of 255, so a blend
    // with the canvas or a scaling by the mask would show up as a different colour.
    const auto painted = At(101, row).ToBytes();
    EXPECT_EQ(painted, colour.ToBytes()) << "the colour replaces the canvas pixel, alpha included";
  }
  EXPECT_EQ(flipsSeen.size(), 4u) << "each axis mirrors about half the time";
}

TEST_F(PaintingTest, ALaterSplashCoversAnEarlierOneAndClearingLeavesOpaqueWhite) {
  LoadPainter({OpaqueMask(16, 16)});
  for (int i = 0; i < 3; ++i) Land({0.0f, 0.0f, 103.0f}, DestinationTargets::AI);
  EXPECT_EQ(PaintingManager::GetSplashId(), 3);
  // Held by value, because the next splash overwrites this pixel.
  const Color last = At(256, 256);
  painter().splashTexturesSmaller = {OpaqueMask(4, 4)};
  Land({0.0f, 0.0f, 103.0f}, DestinationTargets::Player);
  EXPECT_NE(At(256, 256), last) << "the newest colour wins where its mask is set";
  // The 16-wide splashes cover 248 to 263 and the 4-wide one only 254 to 257, so (250, 250) lies
  // in the older splash alone.
  EXPECT_EQ(At(250, 250), last) << "and the older splash shows around it";
  painter().ClearTheCanvas();
  EXPECT_TRUE(PaintedPoints().empty());
  EXPECT_EQ(At(3, 3).ToBytes(), kWhite.ToBytes());
  // Clearing also sets the splash count back to 0, after the four landings above.
  EXPECT_EQ(PaintingManager::GetSplashId(), 0);
}

TEST_F(PaintingTest, OnlyLandingsAtEitherEndPaintAndSpriteSplashesStackInOrder) {
  LoadPainter({OpaqueMask(8, 8)});
  for (DestinationTargets target :
       {DestinationTargets::FromAIMiddle, DestinationTargets::FromPlayerMiddle, DestinationTargets::MissShotAI,
        DestinationTargets::MissShotPlayer, DestinationTargets::SuperShot})
    Land({0.0f, 0.0f, 103.0f}, target);
  EXPECT_TRUE(PaintedPoints().empty());
  auto& sprites = *engine.scene()->FindOne<SpritePaintingManager>();
  // The five targets before this must leave the sprite count alone as well as the canvas.
  EXPECT_EQ(sprites.imageId, 0);
  Land({1.0f, 2.0f, 40.0f}, DestinationTargets::AI);
  Land({-1.0f, 2.0f, 60.0f}, DestinationTargets::Player);
  EXPECT_FALSE(PaintedPoints().empty());
  std::vector<engine::SpriteRenderer*> placed;
  for (auto* sprite : engine.scene()->FindAll<engine::SpriteRenderer>())
    if (sprite->gameObject().activeSelf()) placed.push_back(sprite);
  ASSERT_EQ(placed.size(), 2u);
  // The order grows by one with each landing, which draws a newer splash over an older one.
  EXPECT_EQ(placed[0]->sortingOrder(), 1);
  EXPECT_EQ(placed[1]->sortingOrder(), 2);
  const engine::Transform& second = placed[1]->transform();
  EXPECT_EQ(second.position(), Vec3(-1.0f, 2.0f, 60.0f));
  // A quarter turn about x lays the upright sprite flat on the court.
  EXPECT_EQ(second.localEulerAngles(), Vec3(90.0f, 0.0f, 0.0f));
  EXPECT_GE(second.localScale().x, 2.5f);
  EXPECT_LE(second.localScale().x, 3.5f);
  EXPECT_EQ(placed[1]->color().a, 1.0f);
}

}  // namespace
}  // namespace testing_match
