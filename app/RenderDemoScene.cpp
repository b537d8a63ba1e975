/*
 * Builds the demo scene out of small drawables, helper-made meshes and a UI canvas.
 * BuildRenderDemoScene creates the objects and then hands the moving ones to DemoMotion, which
 * sets their positions and arm angles from the game time. The drawables add their shapes to a
 * DrawList in const Draw methods, so a change made in OnFrame shows at the next draw. DemoMotion
 * keeps plain pointers into the scene: they must all be set before its first frame, and what they
 * point at must live as long as it does.
 */
#include "app/RenderDemoScene.h"

#include <cmath>
#include <memory>
#include <numbers>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/Drawable.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/time/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIText.h"

namespace app {
namespace {

using engine::Color;
using engine::DrawList;
using engine::Mat4;
using engine::MeshShape;
using engine::Vec2;
using engine::Vec3;

// Court sizes in metres: x across the table, y up, z along it from the player's end.
constexpr float kTableWidth = 1.525f;
constexpr float kTableLength = 2.74f;
constexpr float kTableHeight = 0.76f;

// The product applies from right to left: the shape is scaled, then turned about its own centre,
// then moved. Scaling last would skew a turned part.
Mat4 Box(const Vec3& centre, const Vec3& size, const Vec3& eulerDegrees = Vec3(0.0f)) {
  return glm::scale(glm::translate(Mat4(1.0f), centre) * glm::mat4_cast(engine::QuatFromEuler(eulerDegrees)), size);
}

// The table: top, white lines drawn unlit just above it, the net and four legs.
class DemoTable : public engine::Drawable {
 public:
  void Draw(DrawList& list) const override {
    const Color top = Color::FromBytes(24, 70, 140);
    const Color line = Color::FromBytes(240, 240, 240);
    const float y = kTableHeight;
    // The centre sits half the thickness below the table height, so the slab spans 0.72 to 0.76
    // and its upper face is at kTableHeight.
    list.AddMesh(MeshShape::Cube, Box({0, y - 0.02f, kTableLength / 2}, {kTableWidth, 0.04f, kTableLength}), top);
    // The 2 mm lift keeps the lines from sharing a plane with the table top.
    const float w = kTableWidth / 2, lw = 0.02f, ly = y + 0.002f;
    // The corners run so that the quad's normal points up; swapping x0 with x1, or z0 with z1,
    // reverses the winding and turns it face down.
    auto strip = [&](float x0, float z0, float x1, float z1) {
      list.AddQuad({x0, ly, z0}, {x0, ly, z1}, {x1, ly, z1}, {x1, ly, z0}, line, {.lit = false});
    };
    // The edge lines lie wholly inside the table: this one runs from x = -0.7625 to -0.7425.
    strip(-w, 0, -w + lw, kTableLength);
    strip(w - lw, 0, w, kTableLength);
    strip(-w, 0, w, lw);
    strip(-w, kTableLength - lw, w, kTableLength);
    // The centre line straddles x = 0, half its width on either side.
    strip(-lw / 2, 0, lw / 2, kTableLength);
    // The net: a see-through mesh under a white band, posts at the sides.
    const float netZ = kTableLength / 2, netH = 0.1525f;
    // The net reaches 0.1 m past both table edges, to x = ±0.8625, where the posts stand. It is
    // two-sided so that it shows from both ends of the table.
    list.AddQuad({-w - 0.1f, y, netZ}, {-w - 0.1f, y + netH, netZ}, {w + 0.1f, y + netH, netZ}, {w + 0.1f, y, netZ},
                 Color::FromBytes(30, 30, 36, 170), {.lit = false, .twoSided = true});
    list.AddMesh(MeshShape::Cube, Box({0, y + netH, netZ}, {kTableWidth + 0.2f, 0.02f, 0.01f}), line);
    for (float side : {-1.0f, 1.0f})
      list.AddMesh(MeshShape::Cylinder, Box({side * (w + 0.1f), y + netH / 2, netZ}, {0.02f, netH, 0.02f}), line);
    // Legs are four sides each: a top hidden under the table would still be painted over it,
    // since far-to-near order cannot tell it is covered.
    const Color leg = Color::FromBytes(40, 40, 48);
    // The legs stop at 0.72, the underside of the table top.
    const float lh = 0.025f, legTop = y - 0.04f;
    for (float sx : {-1.0f, 1.0f})
      for (float sz : {0.2f, kTableLength - 0.2f}) {
        const Vec3 c(sx * (w - 0.1f), 0, sz);
        const Vec3 corners[] = {c + Vec3(-lh, 0, -lh), c + Vec3(lh, 0, -lh), c + Vec3(lh, 0, lh), c + Vec3(-lh, 0, lh)};
        // The modulo closes the loop: the fourth side joins corner 3 back to corner 0. Going round
        // in this order keeps all four sides facing outwards.
        for (int i = 0; i < 4; ++i) {
          const Vec3 a = corners[i], b = corners[(i + 1) % 4];
          list.AddQuad(a, a + Vec3(0, legTop, 0), b + Vec3(0, legTop, 0), b, leg);
        }
      }
  }
};

// A stylised player built from boxes, a ball head and cylinder limbs; `swing` turns the paddle
// arm (degrees), as an animation pose would.
class DemoFigure : public engine::Drawable {
 public:
  explicit DemoFigure(Color shirt, float facing) : shirt_(shirt), facing_(facing) {}
  float swing = 0.0f;

  // The parts are placed in the figure's own space, with the feet near y = 0, and `root` carries
  // them into the world. The facing turn is on the right of localToWorld, so the figure turns
  // about its own upright axis and not about the world's.
  void Draw(DrawList& list) const override {
    const Mat4 root = transform().localToWorld() * glm::mat4_cast(engine::QuatFromEuler({0, facing_, 0}));
    auto part = [&](MeshShape shape, const Vec3& at, const Vec3& size, const Color& c, const Vec3& euler = Vec3(0)) {
      list.AddMesh(shape, root * Box(at, size, euler), c);
    };
    const Color skin = Color::FromBytes(236, 188, 150);
    const Color shorts = Color::FromBytes(30, 30, 40);
    part(MeshShape::Cube, {0, 1.15f, 0}, {0.42f, 0.55f, 0.24f}, shirt_);
    part(MeshShape::Sphere, {0, 1.58f, 0}, {0.26f, 0.28f, 0.26f}, skin);
    part(MeshShape::Cube, {0, 0.82f, 0}, {0.4f, 0.16f, 0.24f}, shorts);
    for (float side : {-1.0f, 1.0f}) part(MeshShape::Cylinder, {side * 0.11f, 0.4f, 0}, {0.12f, 0.76f, 0.12f}, skin);
    part(MeshShape::Cylinder, {-0.27f, 1.12f, 0}, {0.09f, 0.5f, 0.09f}, skin, {0, 0, -8});
    // The paddle arm swings forward from the shoulder.
    const Mat4 shoulder = root * glm::translate(Mat4(1.0f), Vec3(0.27f, 1.36f, 0)) *
                          glm::mat4_cast(engine::QuatFromEuler({-swing, 0, 10}));
    // The arm is centred half its length below the origin, so its upper end stays on the shoulder
    // while it swings.
    list.AddMesh(MeshShape::Cylinder, shoulder * Box({0, -0.25f, 0}, {0.09f, 0.5f, 0.09f}), skin);
    // The 90 degree turn stands the flat disc upright. With a radius of 0.15 around -0.62 it
    // reaches up to -0.47 and so overlaps the end of the arm at -0.5.
    list.AddMesh(MeshShape::Cylinder, shoulder * Box({0, -0.62f, 0.06f}, {0.3f, 0.02f, 0.3f}, {90, 0, 0}),
                 Color::FromBytes(200, 30, 40));
  }

 private:
  Color shirt_;
  // Degrees about the upright axis, added to whatever rotation the object's transform has.
  float facing_;
};

// The score in bold, drawn as part of the canvas.
class DemoScore : public engine::Drawable {
 public:
  // The panel and the text share one literal rectangle, which keeps the number centred on its
  // background. The RectTransform given to this object is not read here, so moving the score means
  // changing both rectangles.
  void Draw(DrawList& list) const override {
    list.AddUIRect({24, 24, 120, 72}, Color::FromBytes(10, 14, 30, 150));
    list.AddText({"12", {24, 24, 120, 72}, 60, Color::FromBytes(255, 214, 64), engine::TextAlignment::Center, true});
  }
};

// Moves the ball along its flight and swings the players with game time.
class DemoMotion : public engine::Component {
 public:
  engine::Transform* ball = nullptr;
  engine::Transform* shadow = nullptr;
  DemoFigure* player = nullptr;
  DemoFigure* opponent = nullptr;

  // Positions and swings are computed from the time itself and not added up from frame to frame,
  // so the same time gives the same pose at whatever frame rate.
  void OnFrame() override {
    const auto t = static_cast<float>(time().time());
    const float phase = 0.5f + 0.5f * std::sin(t * 1.6f);
    // The sine is mapped to 0..1 first, so the ball stays 0.3 m inside both ends, between z = 0.3
    // and 2.44. At t = 0 the phase is 0.5 and z is 1.37, right over the net.
    const float z = 0.3f + phase * (kTableLength - 0.6f);
    const float x = 0.35f * std::sin(t * 0.9f);
    // The absolute value turns the sine into bounces: the ball's centre drops to 0.81, turns
    // sharply and rises to 1.16, about once a second.
    const float height = kTableHeight + 0.05f + 0.35f * std::abs(std::sin(t * 3.2f));
    ball->SetLocalPosition({x, height, z});
    // At 4 mm the shadow lies above the table's lines, which are at 2 mm, and it follows the ball
    // in x and z only.
    shadow->SetLocalPosition({x, kTableHeight + 0.004f, z});
    // The two arms move in opposition between 0 and 80 degrees: when the player's is at 80 the
    // opponent's is at 0.
    player->swing = 40.0f + 40.0f * std::sin(t * 3.2f);
    opponent->swing = 40.0f - 40.0f * std::sin(t * 3.2f);
  }
};

// A soft round shadow, a speech bubble and a ring, painted in code.
std::shared_ptr<engine::Texture> RoundTexture(int size, const Color& inner, const Color& outer, float hole = 0.0f) {
  auto texture = std::make_shared<engine::Texture>(size, size, engine::kClear, "round");
  const float r = size / 2.0f;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      // Distance from the middle to the pixel's centre, as a fraction of the radius; the half
      // pixel keeps the circle symmetrical.
      const float d = std::hypot(x + 0.5f - r, y + 0.5f - r) / r;
      // Pixels outside the circle or inside the hole keep the clear colour the texture was created
      // with. For size 64 and a hole of 0.7 the ring covers radii from 22.4 to 32 pixels.
      if (d > 1.0f || d < hole) continue;
      // Runs from 0 at the hole's edge, or the middle when there is none, to 1 at the rim. `hole`
      // has to stay below 1 for the division to hold.
      const float t = (d - hole) / (1.0f - hole);
      texture->SetPixel(x, y,
                        {inner.r + (outer.r - inner.r) * t, inner.g + (outer.g - inner.g) * t,
                         inner.b + (outer.b - inner.b) * t, inner.a + (outer.a - inner.a) * t});
    }
  texture->Apply();
  return texture;
}

std::shared_ptr<engine::Texture> WaveformTexture() {
  auto texture = std::make_shared<engine::Texture>(128, 32, Color::FromBytes(10, 14, 30, 160), "waveform");
  for (int x = 0; x < 128; ++x) {
    // The product of the two waves stays within ±1, so v lies between 0.05 and 0.95 and a bar is 1
    // to 28 rows high, which fits the 32 rows.
    const float v = 0.5f + 0.45f * std::sin(x * 0.21f) * std::cos(x * 0.047f);
    const int h = static_cast<int>(v * 30.0f);
    // Fills the last h rows of the column: at x = 0, v is 0.5 and h is 15, so rows 17 to 31 are
    // painted.
    for (int y = 32 - h; y < 32; ++y) texture->SetPixel(x, y, Color::FromBytes(90, 220, 255));
  }
  texture->Apply();
  return texture;
}

// Returns the renderer so that a caller can reach the object's transform through it, as the ball
// does for DemoMotion.
engine::MeshRenderer& AddMesh(engine::Scene& s, const char* name, MeshShape shape, const Vec3& at, const Vec3& scale,
                              const Color& color) {
  auto& object = s.CreateObject(name);
  object.transform().SetLocalPosition(at);
  object.transform().SetLocalScale(scale);
  engine::Material material(name);
  material.SetColor(engine::Material::kMainColor, color);
  return object.AddComponent<engine::MeshRenderer>(shape, material);
}

// The object is made a child of `parent`, so anchors are fractions of that parent, and the
// RectTransform is in place before the caller adds the widget that is to fill it.
engine::GameObject& AddUI(engine::Scene& s, engine::GameObject& parent, Vec2 anchor, Vec2 position, Vec2 size,
                          Vec2 pivot) {
  auto& object = s.CreateObject("ui", &parent.transform());
  object.AddComponent<engine::RectTransform>(anchor, position, size, pivot);
  return object;
}

}  // namespace

// Objects are created before the component that moves them, because DemoMotion takes their
// addresses at the end of the world part.
void BuildRenderDemoScene(engine::Scene& s) {
  auto& cameraObject = s.CreateObject("camera");
  cameraObject.transform().SetLocalPosition({0, 2.6f, -2.4f});
  // The camera stands behind and above the player's end, so it has to tilt down by 33 degrees to
  // look along the table.
  cameraObject.transform().SetLocalEulerAngles({33, 0, 0});
  auto& camera = cameraObject.AddComponent<engine::Camera>();
  camera.SetFieldOfView(55.0f);
  camera.SetClearColor(Color::FromBytes(18, 22, 44));

  AddMesh(s, "floor", MeshShape::Plane, {0, 0, 2}, {14, 1, 16}, Color::FromBytes(52, 60, 78));
  AddMesh(s, "back wall", MeshShape::Quad, {0, 2, 8}, {14, 4, 1}, Color::FromBytes(34, 40, 70));
  s.CreateObject("table").AddComponent<DemoTable>();

  // A few of the crowd behind the far end.
  const Color shirts[] = {Color::FromBytes(220, 90, 60), Color::FromBytes(80, 180, 120), Color::FromBytes(230, 200, 70),
                          Color::FromBytes(150, 110, 210), Color::FromBytes(90, 160, 230)};
  // The bound matches the five shirt colours. The fans stand at x = -2.4, -1.2, 0, 1.2 and 2.4,
  // each a box with a ball on top.
  for (int i = 0; i < 5; ++i) {
    const float x = -2.4f + 1.2f * i;
    AddMesh(s, "fan", MeshShape::Cube, {x, 0.55f, 6.5f}, {0.5f, 1.1f, 0.3f}, shirts[i]);
    AddMesh(s, "fan head", MeshShape::Sphere, {x, 1.3f, 6.5f}, Vec3(0.3f), Color::FromBytes(236, 188, 150));
  }

  auto& playerObject = s.CreateObject("player");
  playerObject.transform().SetLocalPosition({0.45f, 0, -0.45f});
  auto& player = playerObject.AddComponent<DemoFigure>(Color::FromBytes(230, 60, 70), 0.0f);
  auto& opponentObject = s.CreateObject("opponent");
  opponentObject.transform().SetLocalPosition({-0.2f, 0, kTableLength + 0.6f});
  // The half turn makes this figure look back down the table at the player, whose facing is 0.
  auto& opponent = opponentObject.AddComponent<DemoFigure>(Color::FromBytes(60, 120, 230), 180.0f);

  auto& ball = AddMesh(s, "ball", MeshShape::Sphere, {0.2f, 1.0f, 1.0f}, Vec3(0.06f), Color::FromBytes(255, 150, 30));
  auto& shadowObject = s.CreateObject("shadow");
  // Lays the sprite flat, parallel to the table top. Its position is left to DemoMotion, which
  // sets it on the first frame.
  shadowObject.transform().SetLocalEulerAngles({90, 0, 0});
  // Both colours are black and only the alpha falls, from 0.55 in the middle to 0 at the rim,
  // which gives the soft edge.
  shadowObject.AddComponent<engine::SpriteRenderer>(engine::Sprite(
      RoundTexture(32, Color(0, 0, 0, 0.55f), Color(0, 0, 0, 0.0f)), {0, 0, 32, 32}, Vec2(0.5f), 300.0f));

  auto& emoteObject = s.CreateObject("emote");
  emoteObject.transform().SetLocalPosition({-0.2f, 1.9f, kTableLength + 0.6f});
  auto& emote = emoteObject.AddComponent<engine::SpriteRenderer>(
      engine::Sprite(RoundTexture(64, Color::FromBytes(255, 255, 255), Color::FromBytes(255, 220, 120)), {0, 0, 64, 64},
                     Vec2(0.5f), 160.0f));
  emote.SetFaceCamera(true);
  emote.SetSortingOrder(2);

  auto& sparksObject = s.CreateObject("sparks");
  sparksObject.transform().SetLocalPosition({0.3f, kTableHeight + 0.05f, 0.55f});
  auto& sparks = sparksObject.AddComponent<engine::ParticleSystem>(7u);
  sparks.SetStartColor(Color::FromBytes(255, 240, 90));
  sparks.SetStartSize(0.035f);
  sparks.SetStartSpeed(0.6f);
  sparks.SetLifetime(0.8f);
  sparks.SetEmissionRate(40.0f);
  sparks.Play();
  // The burst supplies sparks at once, without waiting for the steady rate. At 40 a second and 0.8
  // s of life, that rate alone keeps about 32 alive.
  sparks.Emit(24);

  // OnFrame uses all four pointers without a null check, so none of the assignments below may be
  // dropped.
  auto& motion = s.CreateObject("motion").AddComponent<DemoMotion>();
  motion.ball = &ball.transform();
  motion.shadow = &shadowObject.transform();
  motion.player = &player;
  motion.opponent = &opponent;

  // The match UI.
  auto& hud = s.CreateObject("hud");
  hud.AddComponent<engine::Canvas>();
  auto& title = AddUI(s, hud, {0.5f, 0}, {0, 34}, {240, 56}, {0.5f, 0}).AddComponent<engine::UIText>("Sunrise", 40);
  title.SetColor(Color::FromBytes(235, 240, 255));
  AddUI(s, hud, {0, 0}, {0, 0}, {10, 10}, {0, 0}).AddComponent<DemoScore>();
  auto& track = AddUI(s, hud, {0.5f, 1}, {0, -120}, {420, 22}, {0.5f, 1});
  track.AddComponent<engine::UIImage>().SetColor(Color::FromBytes(10, 14, 30, 170));
  // The fill is a child of the track with the same size, so its amount is a share of the whole
  // bar: 0.62 of 420 is about 260 units.
  auto& fill = AddUI(s, track, {0, 0}, {0, 0}, {420, 22}, {0, 0}).AddComponent<engine::UIImage>();
  fill.SetColor(Color::FromBytes(255, 120, 200));
  fill.SetFillAmount(0.62f);
  // The stars are anchored at 0.3, 0.6 and 0.9 of the track's width and so stay on the bar if it
  // is resized. The first two are gold, the last grey.
  for (int i = 0; i < 3; ++i) {
    auto& star =
        AddUI(s, track, {0.3f + 0.3f * i, 0.5f}, {0, -30}, {26, 26}, {0.5f, 0.5f}).AddComponent<engine::UIImage>();
    star.SetColor(i < 2 ? Color::FromBytes(255, 214, 64) : Color::FromBytes(90, 90, 110));
  }
  // The texture is a plain white ring, which leaves the colour to SetColor; the radial fill then
  // shows 0.7 of the circle.
  auto& ring = AddUI(s, hud, {1, 0}, {-24, 24}, {72, 72}, {1, 0})
                   .AddComponent<engine::UIImage>(engine::Sprite(
                       RoundTexture(64, Color::FromBytes(255, 255, 255), Color::FromBytes(255, 255, 255), 0.7f)));
  ring.SetColor(Color::FromBytes(120, 255, 170));
  ring.SetFillMethod(engine::FillMethod::Radial);
  ring.SetFillAmount(0.7f);
  AddUI(s, hud, {0.5f, 1}, {0, -40}, {420, 60}, {0.5f, 1}).AddComponent<engine::RawImage>(WaveformTexture());
  auto& hint = AddUI(s, hud, {0.5f, 1}, {0, -170}, {480, 36}, {0.5f, 1})
                   .AddComponent<engine::UIText>("Drag to move the paddle", 24);
  hint.SetColor(Color(1, 1, 1, 0.8f));
}

}  // namespace app
