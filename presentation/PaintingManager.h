// Paints a splash of random colour into a canvas texture every time the ball lands at either
// end of the table: the landing point on the court maps to a canvas pixel, a random mask
// (mirrored at random on each axis) gives the splash its shape, and every mask pixel whose alpha
// is above one half replaces the canvas pixel, alpha included, so later splashes cover earlier
// ones. The canvas is a raw image's texture; it is cleared to opaque white at scene start.
// Canvas coordinates are whole pixels, x to the right and y upward from the lower left.
// Developer keys: A held paints random splashes, D paints one, R clears. Main thread only.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/base/Math.h"
#include "engine/base/Color.h"
#include "rally/DestinationTargets.h"

namespace engine {
class RawImage;
class Texture;
class UIImage;
}  // namespace engine

namespace Halvex {
class SpawnManager;
}

class PaintingManager : public engine::Component {
 public:
  // Mask pixels with an alpha above this paint.
  static constexpr float kMaskThreshold = 0.5f;

  Halvex::SpawnManager* spawnManager = nullptr;
  // The mask in use; replaced by a random pick before every splash.
  std::shared_ptr<engine::Texture> splashTexture;
  // The masks to pick from; at least one, set by the scene.
  std::vector<std::shared_ptr<engine::Texture>> splashTexturesSmaller;
  // The canvas; its texture is painted.
  engine::RawImage* rawImage = nullptr;
  // The last random canvas point.
  engine::Vec2 paintPosition{0.0f};
  // Splashes drawn since the canvas was last cleared.
  static inline int splashId = 0;
  // Its sprite texture's size is the canvas coordinate range landing points map to.
  engine::UIImage* imageSource = nullptr;
  // Splashes drawn with the developer key A.
  int testInt = 0;
  // The court area (x across, z along) that the canvas stands for: its near left corner and
  // its size. The scene fits it to its court.
  engine::Vec2 courtCorner{-10.0f, 32.0f};
  engine::Vec2 courtSize{20.0f, 142.0f};

  void Inject(engine::Injector& in) override;
  void OnStart() override;
  void OnFrame() override;

  void OnBallHitCanvas(engine::Vec3 hitPosition, DestinationTargets target);
  void DrawTheImageOfTargetTextureAndAtTargetPosition(engine::Vec2 blobPosition);
  engine::Vec2 GetCenteredPaintPosition(engine::Vec2 pos) const;
  void SetupNextPaintSplashPoint();
  void RandomizeSplashTexture();
  void ClearTheCanvas();
  void DrawPaintSplashInDefaultPosition(engine::Vec2 hitPosition);
  // Hides the canvas; ClearTheCanvas shows it again.
  void FillWholeImage();
  // 1 when a random float in [-2, 2] is above 0, else 0.
  int RandomizeSplashRotation();
  static int GetSplashId() { return splashId; }
  engine::Vec2 GetBlobPointOnCanvas() const { return paintPosition; }
  // A new random canvas point, as a world point on the 13 x 8.4 area centred on this object.
  engine::Vec3 GetPaintSplashPoint();
  // The source image's pixel at twice the point's whole coordinates.
  engine::Color GetColorFromPixel(engine::Vec2 pixelPosition) const;

 private:
  // Width and height of the source image's texture.
  engine::Vec2 SourceSize() const;
  engine::Texture& Canvas() const;
  bool RandomFlip();
};
