// Turns a frame's DrawList into what the output draws, in order: screen triangles in runs of
// one texture and blend mode, and texts placed in output pixels. World triangles are culled
// (outside the view, or one-sided and seen from behind), lit by one directional light with a
// flat shade per face, cut into pieces small enough to sort and texture well, clipped at the
// near plane and against a guard band around the output, and sorted far to near. Positions are
// snapped to whole pixels so every output shows the same edges. No SDL in here; main thread.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/base/Math.h"
#include "engine/render/CameraView.h"
#include "engine/render/DrawList.h"
#include "engine/base/Rect.h"
#include "engine/render/Texture.h"

namespace engine {

class ScreenComposer {
 public:
  struct Vertex {
    Vec2 position;  // output pixels
    Vec2 uv;        // 0..1 across the texture
    std::array<std::uint8_t, 4> color;  // R G B A
  };
  enum class CommandKind { Triangles, Text };
  struct Command {
    CommandKind kind = CommandKind::Triangles;
    std::size_t first = 0;  // Triangles: vertices [first, first + count)
    std::size_t count = 0;
    std::shared_ptr<const Texture> texture;  // none: flat colours
    bool blend = false;                      // some of it is see-through
    std::size_t text = 0;                    // Text: index into texts()
  };
  struct TextDraw {
    const DrawList::Text* source;  // valid while the composed DrawList is
    Rect rect;                     // output pixels
    int pixelSize;
  };
  // A face turned fully towards the light shows its colour; one turned away shows ambient x it.
  struct Light {
    Vec3 towardLight{-0.35f, 1.0f, -0.55f};  // world direction to the light, normalised when set
    float ambient = 0.45f;
  };

  // A triangle whose longest edge is more than this times its nearest depth is cut in four,
  // at most kMaxCuts times over: this keeps far-to-near sorting right for big faces (the
  // table, the floor) and hides the skew of affine texturing on sprites seen at an angle.
  static constexpr float kMaxEdgeOverDepth = 0.3f;
  static constexpr int kMaxCuts = 4;

  ScreenComposer() { SetLight({}); }

  const Light& light() const { return light_; }
  void SetLight(const Light& light);

  // The world from `view` (none: the canvases only) and the canvases mapped from the reference
  // canvas onto `gameArea` (output pixels).
  void Compose(const DrawList& list, const CameraView* view, const Rect& gameArea);

  const std::vector<Command>& commands() const { return commands_; }
  const std::vector<Vertex>& vertices() const { return vertices_; }
  const std::vector<TextDraw>& texts() const { return texts_; }

  // The last canvas item that hides everything under it (an opaque flat shape over the whole
  // canvas, as a menu's backdrop), so nothing before it need be drawn; 0 when there is none.
  static std::size_t CoveringItem(const DrawList& list, bool& found);

 private:
  struct ViewVertex {
    Vec3 p;
    Vec2 uv;
  };
  using ViewTriangle = std::array<ViewVertex, 3>;
  // A piece drawn as a unit: a cut of a world triangle, or a whole picture.
  struct Piece {
    int layer;  // 0 sorted among the world's triangles, 1 drawn over them
    int order;
    float depth;
    std::size_t first, count;  // in staging_
    const std::shared_ptr<const Texture>* texture;
    bool blend;
  };

  // Orders pieces as (layer, order, depth far first, place made) does, in two words.
  struct SortKey {
    std::uint64_t rank;
    std::uint64_t depthAndIndex;
  };
  static SortKey SortKeyOf(const Piece& piece, std::size_t index);
  // Puts `keys` in the order (rank, depthAndIndex) compares them; `scratch` is room for them.
  static void SortKeys(std::vector<SortKey>& keys, std::vector<SortKey>& scratch);

  void ComposeTriangles(const DrawList& list, const CameraView& view);
  void ComposePictures(const DrawList& list, const CameraView& view);
  // Canvas items from `first` on.
  void ComposeCanvas(const DrawList& list, const Rect& gameArea, std::size_t first);
  int CutsFor(const ViewTriangle& t, const CameraView& view) const;
  bool OutsideView(const ViewVertex* v, int count, const CameraView& view) const;
  // Clips at the near plane, projects, clips to the guard band and appends whole triangles to
  // staging_; returns how many vertices it added.
  std::size_t Emit(const ViewTriangle& t, const std::array<std::uint8_t, 4>& color, const CameraView& view);
  void Append(const Vertex* polygon, int count, std::vector<Vertex>& out) const;
  void Push(const std::shared_ptr<const Texture>* texture, bool blend, const Vertex* v, std::size_t count);

  Light light_;
  Rect guard_;
  std::vector<Command> commands_;
  std::vector<Vertex> vertices_;
  std::vector<TextDraw> texts_;
  std::vector<Vertex> staging_;
  std::vector<Vertex> canvasStaging_;     // one canvas shape at a time
  std::vector<ViewTriangle> groupView_;  // one group's triangles in view space
  std::vector<bool> groupOutside_;       // and whether each lies outside the view
  std::vector<Piece> pieces_;
  std::vector<SortKey> order_;  // pieces_ in drawing order
  std::vector<SortKey> orderScratch_;
};

}  // namespace engine
