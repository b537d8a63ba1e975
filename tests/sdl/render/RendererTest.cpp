/*
 * Renders small scenes offscreen and compares single pixels, or the number of matching pixels in
 * an area, with the colours the scene was given. A test builds its scene, draws it and reads the
 * target back; some change a component or texture between two draws instead of building again. The
 * renderer lives as long as the fixture and keeps its textures and texts from draw to draw, which
 * the upload and render counts depend on. GoogleTest makes a new fixture for each test, so those
 * counts do not carry over from one test to the next.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/base/Log.h"
#include "engine/render/Drawable.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIText.h"
#include "tests/sdl/render/RenderSceneFixture.h"

namespace {

using engine::Color;
using engine::FillMethod;
using engine::Rect;
using engine::Scene;
using engine::Vec2;
using engine::Vec3;
using render_test::Bytes;
using render_test::BytesOf;
using render_test::kSky;
using render_test::RenderSceneTest;

const Color kRed = Color::FromBytes(220, 20, 20);
const Color kGreen = Color::FromBytes(30, 200, 60);
const Color kBlue = Color::FromBytes(40, 60, 230);
const Color kYellow = Color::FromBytes(250, 230, 40);

// Loose enough for a glyph's nearly solid pixels, yet it turns down its faint edges: half yellow
// over the sky has a red of about (250 + 20) / 2 = 135. White fails on its blue.
bool NearlyYellow(const Bytes& p) { return p[0] > 200 && p[1] > 180 && p[2] < 100; }

// A square of canvas pixels counted by colour.
int CountWhere(const RenderSceneTest& test, const Rect& r, bool (*match)(const Bytes&),
               Bytes (RenderSceneTest::*pixel)(int, int) const) {
  // The right and bottom edges are left out, so {0, 40, 540, 60} ends at row 99 and does not
  // overlap an area that starts at row 100.
  int count = 0;
  for (int y = static_cast<int>(r.y); y < static_cast<int>(r.y + r.height); ++y)
    for (int x = static_cast<int>(r.x); x < static_cast<int>(r.x + r.width); ++x)
      if (match((test.*pixel)(x, y))) ++count;
  return count;
}

class RendererScene : public RenderSceneTest {
 protected:
  // Pixel is protected in the base, so the pointer to it has to be formed here and named through
  // this class; the free function could not take it itself.
  int Count(const Rect& r, bool (*match)(const Bytes&)) const {
    return CountWhere(*this, r, match, &RendererScene::Pixel);
  }
};

TEST_F(RendererScene, DrawsTheCubeTheBarAndTheTextWhereTheyBelong) {
  Build([](Scene& s) {
    AddCube(s, {0, 0, 5}, kRed);
    auto& hud = s.CreateObject("hud");
    hud.AddComponent<engine::Canvas>();
    auto& bar = AddElement(s, hud, {40, 800, 400, 40}).AddComponent<engine::UIImage>();
    bar.SetColor(kGreen);
    bar.SetFillAmount(0.5f);
    auto& title = AddElement(s, hud, {40, 100, 460, 80}).AddComponent<engine::UIText>("RALLY", 64);
    title.SetColor(kYellow);
  });
  Draw();

  // The cube's front face is 1 unit wide at depth 4.5 under a 60 degree view: about 92 pixels
  // either side of the centre.
  EXPECT_EQ(Pixel(270, 480), BytesOf(kRed));
  EXPECT_EQ(Pixel(200, 420), BytesOf(kRed));
  EXPECT_EQ(Pixel(270, 300), kSky);
  EXPECT_EQ(Pixel(100, 480), kSky);
  // The bar fills 40..240 of its 40..440.
  EXPECT_EQ(Pixel(41, 801), BytesOf(kGreen));
  // The last column before the cut at 240 and near the bottom row, with 241 just past the cut: the
  // pair holds the edge to within a pixel or so.
  EXPECT_EQ(Pixel(239, 838), BytesOf(kGreen));
  EXPECT_EQ(Pixel(241, 820), kSky);
  EXPECT_EQ(Pixel(400, 820), kSky);
  EXPECT_EQ(Pixel(100, 845), kSky);
  // The text is inside its rectangle and nowhere else.
  EXPECT_GT(Count({40, 100, 460, 80}, NearlyYellow), 300);
  EXPECT_EQ(Count({0, 40, 540, 60}, NearlyYellow), 0);
  EXPECT_EQ(Count({0, 180, 540, 60}, NearlyYellow), 0);
}

TEST_F(RendererScene, FillAmountCutsImagesByMethod) {
  struct Case {
    FillMethod method;
    float amount;
    // One point on each side of the cut. Half a horizontal fill covers x 170..270, so 200 is in
    // and 340 out; half a vertical one covers the lower rows 480..580, so 540 is in and 420 out. A
    // radial quarter is the top-right one, which holds (320, 430) but not (320, 530).
    Vec2 filled, empty;
  };
  // A 200 x 200 image centred on (270, 480).
  const Case cases[] = {{FillMethod::Horizontal, 0.5f, {200, 480}, {340, 480}},
                        {FillMethod::Vertical, 0.5f, {270, 540}, {270, 420}},
                        {FillMethod::Radial, 0.25f, {320, 430}, {320, 530}},
                        {FillMethod::Radial, 0.5f, {320, 530}, {220, 480}}};
  // Set by the builder, which has run by the time Build returns. The scene owns the image, so the
  // pointer holds while that scene stays loaded; the loop only changes the image and draws again.
  engine::UIImage* image = nullptr;
  Build([&image](Scene& s) {
    auto& hud = s.CreateObject("hud");
    hud.AddComponent<engine::Canvas>();
    image = &AddElement(s, hud, {170, 380, 200, 200}).AddComponent<engine::UIImage>();
    image->SetColor(kBlue);
  });
  for (const Case& c : cases) {
    image->SetFillMethod(c.method);
    image->SetFillAmount(c.amount);
    Draw();
    const auto at = [this](Vec2 p) { return Pixel(static_cast<int>(p.x), static_cast<int>(p.y)); };
    EXPECT_EQ(at(c.filled), BytesOf(kBlue)) << static_cast<int>(c.method) << " " << c.amount;
    EXPECT_EQ(at(c.empty), kSky) << static_cast<int>(c.method) << " " << c.amount;
  }
}

// Draws a blue square in the world above the centre, and a red canvas square if asked.
class Badge : public engine::Drawable {
 public:
  explicit Badge(bool withCanvasSquare = false) : canvasSquare_(withCanvasSquare) {}
  void Draw(engine::DrawList& list) const override {
    // Unlit, so the blue reaches the output unshaded whatever the light is.
    list.AddQuad({-0.5f, 1.0f, 5}, {-0.5f, 1.4f, 5}, {0.5f, 1.4f, 5}, {0.5f, 1.0f, 5}, kBlue, {.lit = false});
    // Covers 20..60 both ways, within the 0..80 panel of the test below, so the pixel at (40, 40)
    // shows whichever of the two was drawn later.
    if (canvasSquare_) list.AddUIRect({20, 20, 40, 40}, kRed);
  }

 private:
  bool canvasSquare_;
};

TEST_F(RendererScene, DrawablesAddTheirOwnTrianglesAndCanvasShapes) {
  struct Case {
    bool underCanvas;
    bool enabled;
  };
  for (const Case c : {Case{false, true}, Case{true, true}, Case{false, false}}) {
    Build([c](Scene& s) {
      auto& hud = s.CreateObject("hud");
      hud.AddComponent<engine::Canvas>();
      // A canvas-wide green panel, then the badge: under the canvas it comes after the panel.
      AddElement(s, hud, {0, 0, 80, 80}).AddComponent<engine::UIImage>().SetColor(kGreen);
      // With no parent the badge is a root object outside the canvas; its canvas square is then
      // drawn before the canvases and the panel hides it.
      auto& badge = s.CreateObject("badge", c.underCanvas ? &hud.transform() : nullptr).AddComponent<Badge>(true);
      badge.SetEnabled(c.enabled);
    });
    Draw();
    // 1.0..1.4 units up at depth 5 under 60 degrees: rows 247..313 above the centre.
    EXPECT_EQ(Pixel(270, 280), c.enabled ? BytesOf(kBlue) : kSky) << c.underCanvas << c.enabled;
    const Bytes corner = Pixel(40, 40);
    if (!c.enabled)
      EXPECT_EQ(corner, BytesOf(kGreen));
    else
      EXPECT_EQ(corner, c.underCanvas ? BytesOf(kRed) : BytesOf(kGreen)) << "outside a canvas it comes before them";
  }
}

TEST_F(RendererScene, AMenuBackdropOverTheWholeCanvasLeavesTheWorldUngathered) {
  struct Case {
    // Only a fully opaque backdrop lets the world be skipped; at 200 the world still shows through
    // and has to be drawn.
    std::uint8_t backdropAlpha;
    bool worldGathered;
  };
  for (const Case c : {Case{255, false}, Case{200, true}}) {
    Build([c](Scene& s) {
      AddCube(s, {0, 0, 5}, kRed);
      s.CreateObject("badge").AddComponent<Badge>(true);
      auto& menu = s.CreateObject("menu");
      menu.AddComponent<engine::Canvas>();
      AddElement(s, menu, {0, 0, engine::Canvas::kReferenceWidth, engine::Canvas::kReferenceHeight})
          .AddComponent<engine::UIImage>()
          .SetColor(Color::FromBytes(30, 200, 60, c.backdropAlpha));
    });
    Draw();
    const engine::DrawList& list = renderer.drawList();
    // Both the cube and the badge add triangles, so an empty list means that neither was gathered.
    EXPECT_EQ(!list.triangles().empty(), c.worldGathered) << int{c.backdropAlpha};
    // The badge's canvas square is the world's: gathered, it stays under the backdrop.
    EXPECT_EQ(list.uiItems().size(), c.worldGathered ? 2u : 1u) << int{c.backdropAlpha};
    // Items are drawn front to back of the list, so a red first item is the badge's square lying
    // beneath the backdrop. Without the world, the green pixel shows that the backdrop itself was
    // still drawn.
    if (c.worldGathered) {
      EXPECT_EQ(list.uiShapes()[list.uiItems().front().index].color, kRed);
    } else {
      EXPECT_EQ(Pixel(270, 480), BytesOf(kGreen));
    }
  }
}

// The near cube's front is 0.5 wide at depth 3.75, about 55 pixels either side of the centre; the
// far one's is 2 wide at depth 7, about 119. So the centre has both cubes behind it, while row
// 380, 100 above the centre, has only the red one.
TEST_F(RendererScene, NearerMeshesCoverFartherOnesWhateverTheirOrder) {
  for (const bool nearFirst : {true, false}) {
    Build([nearFirst](Scene& s) {
      if (nearFirst) AddCube(s, {0, 0, 4}, kGreen, 0.5f);
      AddCube(s, {0, 0, 8}, kRed, 2.0f);
      if (!nearFirst) AddCube(s, {0, 0, 4}, kGreen, 0.5f);
    });
    Draw();
    EXPECT_EQ(Pixel(270, 480), BytesOf(kGreen)) << nearFirst;
    EXPECT_EQ(Pixel(270, 380), BytesOf(kRed)) << nearFirst;
  }
}

TEST_F(RendererScene, LightShadesFacesTurnedAwayFromIt) {
  Build([](Scene& s) {
    auto& cube = AddCube(s, {0, -1.2f, 4}, engine::kWhite);
    cube.transform().SetLocalEulerAngles({0, 30, 0});
  });
  // Replaces the light the fixture set, and has to come before Draw.
  renderer.composer().SetLight({{0, 1, 0}, 0.3f});  // straight down from above
  Draw();
  // Its top, turned to the light, is white; the sides seen from above the floor are dim.
  const Bytes top = Pixel(270, 630);
  const Bytes side = Pixel(270, 750);
  // The extra parentheses keep the macro from splitting its arguments at the commas inside the
  // braces.
  EXPECT_EQ(top, (Bytes{255, 255, 255, 255}));
  // The cube is white, so shading has to leave a neutral grey. Faces the light does not reach keep
  // 0.3 of their colour, about 255 * 0.3 = 76, hence the bounds of 60 and 100.
  EXPECT_EQ(side[0], side[1]);
  EXPECT_LT(side[0], 100);
  EXPECT_GT(side[0], 60);
}

std::shared_ptr<engine::Texture> Solid(const Color& color) {
  return std::make_shared<engine::Texture>(10, 10, color, "solid");
}

TEST_F(RendererScene, SpritesStackBySortingOrderNotDistance) {
  struct Case {
    int farOrder, nearOrder;
    Color expected;
  };
  // The far sprite shows when its order is higher, although the near one is in front of it. With
  // equal orders the near one shows, which is also the one added last.
  for (const Case& c : {Case{1, 0, kRed}, Case{0, 1, kBlue}, Case{0, 0, kBlue}}) {
    Build([c](Scene& s) {
      auto add = [&s](const char* name, float z, const Color& color, int order) {
        auto& object = s.CreateObject(name);
        object.transform().SetLocalPosition({0, 0, z});
        auto& sprite = object.AddComponent<engine::SpriteRenderer>(
            engine::Sprite(Solid(color), {0, 0, 10, 10}, Vec2(0.5f), 10.0f));
        sprite.SetSortingOrder(order);
      };
      add("far", 6, kRed, c.farOrder);
      add("near", 4, kBlue, c.nearOrder);
    });
    Draw();
    EXPECT_EQ(Pixel(270, 480), BytesOf(c.expected)) << c.farOrder << c.nearOrder;
  }
}

TEST_F(RendererScene, SpritesCanFaceTheCamera) {
  for (const bool face : {false, true}) {
    Build([face](Scene& s) {
      auto& object = s.CreateObject("emote");
      object.transform().SetLocalPosition({0, 0, 5});
      object.transform().SetLocalEulerAngles({0, 90, 0});  // seen edge on unless it faces the camera
      auto& sprite = object.AddComponent<engine::SpriteRenderer>(
          engine::Sprite(Solid(engine::kWhite), {0, 0, 10, 10}, Vec2(0.5f), 10.0f));
      sprite.SetColor(kGreen);
      sprite.SetFaceCamera(face);
    });
    Draw();
    // Twenty pixels left of the centre, because a sprite seen edge on could at most leave a thin
    // line in the middle column.
    EXPECT_EQ(Pixel(250, 480), face ? BytesOf(kGreen) : kSky) << face;
  }
}

TEST_F(RendererScene, ParticlesShowAsSquaresFadingWithAge) {
  engine::ParticleSystem* sparks = nullptr;
  Build([&sparks](Scene& s) {
    auto& object = s.CreateObject("sparks");
    object.transform().SetLocalPosition({0, 0, 5});
    sparks = &object.AddComponent<engine::ParticleSystem>();
    // Without speed the particle stays on the centre pixel, so only its fading can change what is
    // read there.
    sparks->SetStartSpeed(0.0f);
    sparks->SetStartSize(1.0f);
    sparks->SetStartColor(kYellow);
    sparks->SetLifetime(2.0f);
  });
  sparks->Emit(1);
  Draw();
  EXPECT_EQ(Pixel(270, 480), BytesOf(kYellow));
  sparks->Simulate(1.0);  // half its life: half faded into the sky
  Draw();
  const Bytes half = Pixel(270, 480);
  // Red is halfway between 250 and 20, so about 135. Blue is 40 in both colours and must stay
  // there. The margin of 2 allows for rounding in the blend.
  EXPECT_NEAR(half[0], (kYellow.ToBytes()[0] + kSky[0]) / 2, 2);
  EXPECT_NEAR(half[2], (kYellow.ToBytes()[2] + kSky[2]) / 2, 2);
}

TEST_F(RendererScene, RawImagesShowTheirTextureAsLastApplied) {
  // The test keeps its own share of the texture, so it can change the pixels after the scene is
  // built.
  auto texture = std::make_shared<engine::Texture>(4, 4, kRed, "canvas");
  Build([texture](Scene& s) {
    auto& hud = s.CreateObject("hud");
    hud.AddComponent<engine::Canvas>();
    AddElement(s, hud, {100, 100, 200, 200}).AddComponent<engine::RawImage>(texture);
  });
  Draw();
  EXPECT_EQ(Pixel(200, 200), BytesOf(kRed));
  // Changes the texture's own pixels only; the renderer goes on showing its earlier upload until
  // Apply.
  texture->Fill(kBlue);
  Draw();
  EXPECT_EQ(Pixel(200, 200), BytesOf(kRed)) << "not applied yet";
  texture->Apply();
  Draw();
  EXPECT_EQ(Pixel(200, 200), BytesOf(kBlue));
  // Three draws but two uploads: one for the first draw and one after Apply. The draw in between
  // reused what was there.
  EXPECT_EQ(renderer.textures().uploads(), 2u);
}

TEST_F(RendererScene, ScrolledRawImagesRepeatTheirTexture) {
  // Left half red, right half blue; shown from u = 0.5 to 1.5 it reads blue, then red.
  auto texture = std::make_shared<engine::Texture>(2, 1, kRed, "strip");
  texture->SetPixel(1, 0, kBlue);
  Build([texture](Scene& s) {
    auto& hud = s.CreateObject("hud");
    hud.AddComponent<engine::Canvas>();
    AddElement(s, hud, {100, 100, 200, 100}).AddComponent<engine::RawImage>(texture).SetUVRect({0.5f, 0, 1, 1});
  });
  Draw();
  // Across the 200 pixels u runs from 0.5 to 1.5: x 120 is u 0.6 and x 180 is 0.9, both blue; x
  // 220 is 1.1, which wraps to 0.1, and x 280 wraps to 0.4, both red. The points keep clear of the
  // seam at x 200.
  EXPECT_EQ(Pixel(120, 150), BytesOf(kBlue));
  EXPECT_EQ(Pixel(180, 150), BytesOf(kBlue));
  EXPECT_EQ(Pixel(220, 150), BytesOf(kRed));
  EXPECT_EQ(Pixel(280, 150), BytesOf(kRed));
}

TEST_F(RendererScene, CanvasesStackBySortOrderAndChildrenCoverParents) {
  // The canvases are created in the same order both times and only their sort orders swap, so
  // creation order alone cannot give both results.
  for (const bool firstOnTop : {true, false}) {
    Build([firstOnTop](Scene& s) {
      auto& a = s.CreateObject("a");
      a.AddComponent<engine::Canvas>(firstOnTop ? 1 : 0);
      AddElement(s, a, {0, 0, 100, 100}).AddComponent<engine::UIImage>().SetColor(kRed);
      auto& b = s.CreateObject("b");
      b.AddComponent<engine::Canvas>(firstOnTop ? 0 : 1);
      auto& panel = AddElement(s, b, {0, 0, 100, 100});
      panel.AddComponent<engine::UIImage>().SetColor(kBlue);
      AddElement(s, panel, {0, 0, 20, 20}).AddComponent<engine::UIImage>().SetColor(kGreen);
    });
    Draw();
    EXPECT_EQ(Pixel(50, 50), BytesOf(firstOnTop ? kRed : kBlue)) << firstOnTop;
    // The green child covers its blue parent here, but the red canvas, when on top, covers the
    // child as well: a whole canvas is stacked before its children matter.
    EXPECT_EQ(Pixel(10, 10), BytesOf(firstOnTop ? kRed : kGreen)) << firstOnTop;
  }
}

TEST_F(RendererScene, RecolouredTextReusesItsRenderedTexture) {
  engine::UIText* text = nullptr;
  Build([&text](Scene& s) {
    auto& hud = s.CreateObject("hud");
    hud.AddComponent<engine::Canvas>();
    text = &AddElement(s, hud, {0, 400, 540, 100}).AddComponent<engine::UIText>("88", 96);
  });
  text->SetColor(kYellow);
  Draw();
  EXPECT_GT(Count({0, 400, 540, 100}, NearlyYellow), 200);
  text->SetColor(kBlue);
  Draw();
  EXPECT_EQ(Count({0, 400, 540, 100}, NearlyYellow), 0);
  // Compares exactly, so only the solid insides of the digits count. The lambda captures nothing,
  // which lets it convert to the plain function pointer that Count takes.
  EXPECT_GT(Count({0, 400, 540, 100}, [](const Bytes& p) { return p == Bytes{40, 60, 230, 255}; }), 200);
  // Two draws in two colours needed one rendering, so the colour is applied when the text is
  // drawn. Changing the characters does need a new one, as the count of 2 below shows.
  EXPECT_EQ(renderer.texts().renders(), 1u);
  text->SetText("89");
  Draw();
  EXPECT_EQ(renderer.texts().renders(), 2u);
}

TEST_F(RendererScene, WithoutACameraOnlyTheCanvasesAreDrawnAndItSaysSoOnce) {
  // Made before the scene is built so that it catches the warning whenever it comes.
  engine::LogCapture log;
  Build(
      [](Scene& s) {
        AddCube(s, {0, 0, 5}, kRed);
        auto& hud = s.CreateObject("hud");
        hud.AddComponent<engine::Canvas>();
        AddElement(s, hud, {0, 0, 50, 50}).AddComponent<engine::UIImage>().SetColor(kGreen);
      },
      false);
  Draw();
  // The second draw is what shows that the warning is given once and not on every frame.
  Draw();
  // Black instead of the sky, since the clear colour belongs to the camera.
  EXPECT_EQ(Pixel(270, 480), (Bytes{0, 0, 0, 255}));
  EXPECT_EQ(Pixel(25, 25), BytesOf(kGreen));
  EXPECT_EQ(log.Warnings().size(), 1u);
  EXPECT_TRUE(log.Contains("RENDER: scene 'test' has no live camera"));
}

class LetterboxedScene : public RenderSceneTest {
 protected:
  // 600 is 60 wider than the game area needs at this height, so the area takes x 30..570 with a
  // bar of 30 on each side.
  LetterboxedScene() : RenderSceneTest(600, 960) {}
};

TEST_F(LetterboxedScene, TheGameAreaSitsBetweenBars) {
  Build([](Scene& s) {
    AddCube(s, {0, 0, 5}, kRed);
    auto& hud = s.CreateObject("hud");
    hud.AddComponent<engine::Canvas>();
    AddElement(s, hud, {0, 0, 50, 50}).AddComponent<engine::UIImage>().SetColor(kGreen);
    // Lands on output x -70..30, rows 500..550. Unclipped it would paint the left bar green at
    // (10, 520), the pixel read below.
    AddElement(s, hud, {-100, 500, 100, 50}).AddComponent<engine::UIImage>().SetColor(kGreen);  // off the canvas
  });
  Draw();
  const Bytes bar{0, 0, 0, 255};
  EXPECT_EQ(Pixel(10, 480), bar);
  EXPECT_EQ(Pixel(590, 480), bar);
  EXPECT_EQ(Pixel(10, 520), bar) << "the game area clips what lies off the canvas";
  EXPECT_EQ(Pixel(300, 480), BytesOf(kRed));
  // Output x 35 is canvas x 5, inside the green square; 31 and 29 lie on either side of the area's
  // left edge at 30.
  EXPECT_EQ(Pixel(35, 25), BytesOf(kGreen));
  EXPECT_EQ(Pixel(31, 1), BytesOf(kGreen));
  EXPECT_EQ(Pixel(29, 25), bar);
  EXPECT_EQ(Pixel(100, 100), kSky);
}

}  // namespace
