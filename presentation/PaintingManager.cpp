/*
 * Stamps randomly coloured mask shapes into a canvas texture, on ball landings and on key presses.
 * Every splash goes through DrawTheImageOfTargetTextureAndAtTargetPosition, which picks the mask
 * first because the centring step reads that mask's size. Landing points are measured in the
 * source image's pixels, while clipping uses the canvas's own size. All randomness comes from the
 * engine's generator, so adding, dropping or reordering a draw changes the splashes that follow.
 */
#include "presentation/PaintingManager.h"

#include <cmath>

#include "engine/base/Assert.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/di/Injector.h"
#include "engine/input/Input.h"
#include "engine/base/Random.h"
#include "engine/render/Texture.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/UIImage.h"
#include "rally/SpawnManager.h"

namespace {

// The world area a canvas point stands for, centred on the component.
constexpr float kWorldWidth = 13.0f;
constexpr float kWorldHeight = 8.4f;

// Texture rows run from the top; canvas rows from the bottom.
int Row(const engine::Texture& texture, int y) { return texture.height() - 1 - y; }

}  // namespace

void PaintingManager::Inject(engine::Injector& in) { in.Required(spawnManager, "spawnManager"); }

void PaintingManager::OnStart() {
  RB_ASSERT(rawImage && rawImage->texture() && imageSource && imageSource->sprite().texture(),
            "PaintingManager on '" + gameObject().name() + "' needs its canvas and source image");
  // RandomizeSplashTexture indexes this list without a check of its own, so an empty one has to be
  // caught here.
  RB_ASSERT(!splashTexturesSmaller.empty(),
            "PaintingManager.splashTexturesSmaller is empty on '" + gameObject().name() + "'");
  ClearTheCanvas();
  spawnManager->onAnimationComplete.Subscribe(this, &PaintingManager::OnBallHitCanvas);
}

void PaintingManager::OnFrame() {
  if (input().GetKey(engine::Key::A)) {
    SetupNextPaintSplashPoint();
    DrawTheImageOfTargetTextureAndAtTargetPosition(paintPosition);
    ++testInt;
  }
  if (input().GetKeyDown(engine::Key::D)) {
    SetupNextPaintSplashPoint();
    DrawTheImageOfTargetTextureAndAtTargetPosition(paintPosition);
    ++testInt;
  }
  if (input().GetKeyDown(engine::Key::R)) ClearTheCanvas();
}

engine::Texture& PaintingManager::Canvas() const { return *rawImage->texture(); }

engine::Vec2 PaintingManager::SourceSize() const {
  const engine::Texture& source = *imageSource->sprite().texture();
  return {static_cast<float>(source.width()), static_cast<float>(source.height())};
}

void PaintingManager::OnBallHitCanvas(engine::Vec3 hitPosition, DestinationTargets target) {
  if (target != DestinationTargets::Player && target != DestinationTargets::AI) return;
  const engine::Vec2 size = SourceSize();
  // With the default court area, a landing at x 0, z 103 is halfway along both axes, so a 512 x
  // 512 source image gives the point (256, 256). A landing outside the area gives a point outside
  // the image, and the drawing loops cut off what does not fit the canvas.
  const engine::Vec2 point((hitPosition.x - courtCorner.x) / courtSize.x * size.x,
                           (hitPosition.z - courtCorner.y) / courtSize.y * size.y);
  SetupNextPaintSplashPoint();  // its draws keep the random sequence; this splash does not use the point
  DrawTheImageOfTargetTextureAndAtTargetPosition(point);
}

bool PaintingManager::RandomFlip() { return engine().random().Range(-2.0f, 2.0f) > 0.0f; }

void PaintingManager::DrawTheImageOfTargetTextureAndAtTargetPosition(engine::Vec2 blobPosition) {
  RandomizeSplashTexture();
  const engine::Texture& mask = *splashTexture;
  const int w = mask.width(), h = mask.height();
  const bool flipX = RandomFlip();
  const bool flipY = RandomFlip();
  const engine::Vec2 corner = GetCenteredPaintPosition(blobPosition);
  const int d = static_cast<int>(corner.x), c = static_cast<int>(corner.y);  // cut toward zero
  engine::Random& random = engine().random();
  engine::Color color;
  // One colour serves the whole splash. Separate statements fix the order of the four draws, and
  // they come before any clipping, so a splash partly off the canvas uses as many random numbers
  // as a whole one.
  color.r = random.Value();
  color.g = random.Value();
  color.b = random.Value();
  color.a = random.Value();

  engine::Texture& canvas = Canvas();
  const int canvasW = canvas.width(), canvasH = canvas.height();
  const std::vector<std::uint8_t>& maskPixels = mask.pixels();
  for (int i = 0; i < h; ++i) {
    const int y = c + i;
    if (y < 0 || y >= canvasH) continue;
    const int sourceRow = flipY ? h - 1 - i : i;
    // The loops count rows upward but the pixels are stored from the top: in a mask 4 wide and 3
    // high, unflipped row 0 is stored row 2 and starts at pixel 8.
    const std::size_t rowStart = static_cast<std::size_t>(Row(mask, sourceRow)) * static_cast<std::size_t>(w);
    for (int j = 0; j < w; ++j) {
      const int x = d + j;
      if (x < 0 || x >= canvasW) continue;
      const int sourceColumn = flipX ? w - 1 - j : j;
      // Four bytes a pixel, alpha last. An alpha byte of 128 gives 0.502 and paints; 127 gives
      // 0.498 and does not.
      const float alpha = maskPixels[(rowStart + static_cast<std::size_t>(sourceColumn)) * 4 + 3] / 255.0f;
      if (alpha > kMaskThreshold) canvas.SetPixel(x, Row(canvas, y), color);
    }
  }
  canvas.Apply();
}

// Reads splashTexture, so a mask must have been picked before. A mask 5 wide moves the corner 2 to
// the left.
engine::Vec2 PaintingManager::GetCenteredPaintPosition(engine::Vec2 pos) const {
  // The splash is placed on whole pixels: half its size rounded down.
  const int halfWidth = splashTexture->width() / 2, halfHeight = splashTexture->height() / 2;
  return {pos.x - static_cast<float>(halfWidth), pos.y - static_cast<float>(halfHeight)};
}

void PaintingManager::SetupNextPaintSplashPoint() {
  const engine::Vec2 size = SourceSize();
  const float x = engine().random().Range(0.0f, size.x);
  const float y = engine().random().Range(0.0f, size.y);
  paintPosition = {x, y};
}

void PaintingManager::RandomizeSplashTexture() {
  ++splashId;
  const int pick = engine().random().Range(0, static_cast<int>(splashTexturesSmaller.size()));
  splashTexture = splashTexturesSmaller[static_cast<std::size_t>(pick)];
}

// splashId is static, so clearing one canvas restarts the count for every PaintingManager.
void PaintingManager::ClearTheCanvas() {
  rawImage->SetEnabled(true);
  splashId = 0;
  std::shared_ptr<engine::Texture> canvas = rawImage->texture();
  canvas->Fill(engine::kWhite);
  canvas->Apply();
  rawImage->SetTexture(std::move(canvas));
}

void PaintingManager::DrawPaintSplashInDefaultPosition(engine::Vec2 hitPosition) {
  DrawTheImageOfTargetTextureAndAtTargetPosition(hitPosition);
}

void PaintingManager::FillWholeImage() { rawImage->SetEnabled(false); }

int PaintingManager::RandomizeSplashRotation() { return engine().random().Range(-2.0f, 2.0f) > 0.0f ? 1 : 0; }

// Replaces paintPosition as a side effect. On a canvas 512 wide, a point at x 128 is a quarter of
// the way across, so 0.25 * 13 - 6.5 puts it 3.25 below this object's x.
engine::Vec3 PaintingManager::GetPaintSplashPoint() {
  SetupNextPaintSplashPoint();
  const engine::Texture& canvas = Canvas();
  const engine::Vec3 p = transform().position();
  return {paintPosition.x / static_cast<float>(canvas.width()) * kWorldWidth - 0.5f * kWorldWidth + p.x,
          paintPosition.y / static_cast<float>(canvas.height()) * kWorldHeight - 0.5f * kWorldHeight + p.y, p.z};
}

engine::Color PaintingManager::GetColorFromPixel(engine::Vec2 pixelPosition) const {
  const engine::Texture& source = *imageSource->sprite().texture();
  // Fractions are cut before the doubling: (10.7, 3.2) reads pixel (20, 6), not (21, 6).
  const int x = 2 * static_cast<int>(pixelPosition.x), y = 2 * static_cast<int>(pixelPosition.y);
  return source.GetPixel(x, Row(source, y));
}
