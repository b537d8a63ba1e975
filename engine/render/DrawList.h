// What one frame shows, before it is projected: triangles and pictures in the world, and
// shapes and texts on the 540 x 960 reference canvas (top-left origin, y down). The renderer
// fills it from the scene's renderers, UI elements and Drawables, then projects and draws it:
//  - world triangles are shaded by the scene light (unless unlit) and drawn far to near;
//  - world pictures (sprites) come after them, by sorting order, then far to near, so marks on
//    the table and effects over the court are never cut by the faces they lie on; pictures
//    that live among the meshes (sparks) are sorted with the triangles instead;
//  - canvas shapes and texts come last, in the order they were added.
// No SDL in here. Main thread only.
#pragma once

#include <array>
#include <cstddef>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/base/Math.h"
#include "engine/base/Color.h"
#include "engine/render/MeshRenderer.h"
#include "engine/base/Rect.h"
#include "engine/render/Texture.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIText.h"

namespace engine {

// How a world triangle is shaded. Its face normal is cross(b - a, c - a); a one-sided face
// seen from behind is not drawn, a two-sided one is drawn and lit from the side that shows.
struct DrawFace {
  bool lit = true;  // false keeps the colour as given (court lines, glows)
  bool twoSided = false;
};

class DrawList {
 public:
  using Face = DrawFace;
  struct Triangle {
    std::array<Vec3, 3> corners;
    Color color;
    Face face;
  };
  // Triangles added in one call (a mesh, a quad). The renderer cuts large ones into smaller
  // pieces for a correct far-to-near order, and cuts every triangle of a group alike so that
  // shared edges stay closed.
  struct Group {
    std::size_t first = 0;
    std::size_t count = 0;
  };

  // A picture in the world: a sprite, or a flat-coloured square (a particle).
  struct Picture {
    // Sorted far to near among the world's triangles rather than drawn over them.
    bool amongMeshes = false;
    // World-placed: top-left, top-right, bottom-right, bottom-left. Facing the camera: the
    // corners' x and y are offsets along the camera's right and up axes from `center`.
    std::array<Vec3, 4> corners{};
    bool faceCamera = false;
    Vec3 center{0.0f};
    std::shared_ptr<const Texture> texture;  // none: flat `color`
    Rect uv{0.0f, 0.0f, 1.0f, 1.0f};         // the part of the texture, 0..1 from its top-left
    Color color;                             // tint of the texture, or the flat colour
    int sortingOrder = 0;
    // Among the meshes: sorted at this point, by sorting order among pictures at the same one.
    std::optional<Vec3> sortPoint;
  };

  struct UIVertex {
    Vec2 position;  // reference-canvas pixels
    Vec2 uv;        // 0..1 across the texture from its top-left; unused without a texture
  };
  // A run of canvas triangles (vertices in threes) with one colour and texture.
  struct UIShape {
    std::size_t first = 0;
    std::size_t count = 0;
    std::shared_ptr<const Texture> texture;
    Color color;
  };
  struct Text {
    std::string text;
    Rect rect;         // reference-canvas pixels; lines wrap at its width
    int fontSize = 32;  // reference-canvas pixels
    Color color;
    TextAlignment alignment = TextAlignment::Center;
    bool bold = false;
  };
  enum class UIKind { Shape, Text };
  struct UIItem {
    UIKind kind;
    std::size_t index;  // into uiShapes() or texts()
  };

  // World triangles.
  void AddTriangle(const Vec3& a, const Vec3& b, const Vec3& c, const Color& color, Face face = {});
  // a-b-c-d around the quad; facing cross(b - a, c - a).
  void AddQuad(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d, const Color& color, Face face = {});
  // A built-in shape placed by `localToWorld` (a Transform's matrix, or a limb's pose).
  void AddMesh(MeshShape shape, const Mat4& localToWorld, const Color& color, Face face = {});
  void AddPicture(Picture picture);

  // Canvas shapes; a texture is optional.
  void AddUITriangles(std::span<const UIVertex> vertices, const Color& color,
                      std::shared_ptr<const Texture> texture = nullptr);
  void AddUIRect(const Rect& rect, const Color& color, std::shared_ptr<const Texture> texture = nullptr,
                 const Rect& uv = {0.0f, 0.0f, 1.0f, 1.0f});
  // The filled part of an image in `rect`: `amount` of it from the left (horizontal), from the
  // bottom (vertical) or clockwise from the top (radial).
  void AddUIFilledRect(const Rect& rect, const Color& color, std::shared_ptr<const Texture> texture, const Rect& uv,
                       FillMethod method, float amount);
  void AddText(Text text);

  void Clear();
  // Moves the canvas items from `from` on to just before `to` (to <= from), keeping each run's
  // own order: for items gathered after those they are drawn behind.
  void MoveUIItemsBefore(std::size_t from, std::size_t to);

  const std::vector<Triangle>& triangles() const { return triangles_; }
  const std::vector<Group>& groups() const { return groups_; }
  const std::vector<Picture>& pictures() const { return pictures_; }
  const std::vector<UIVertex>& uiVertices() const { return uiVertices_; }
  const std::vector<UIShape>& uiShapes() const { return uiShapes_; }
  const std::vector<Text>& texts() const { return texts_; }
  const std::vector<UIItem>& uiItems() const { return uiItems_; }

 private:
  void AddGroup(std::size_t first);

  std::vector<Triangle> triangles_;
  std::vector<Group> groups_;
  std::vector<Picture> pictures_;
  std::vector<UIVertex> uiVertices_;
  std::vector<UIShape> uiShapes_;
  std::vector<Text> texts_;
  std::vector<UIItem> uiItems_;
};

}  // namespace engine
