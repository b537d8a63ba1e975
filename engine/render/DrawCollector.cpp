/*
 * Turns the live components of a scene into DrawList entries: meshes become triangles, sprites and
 * particles become four-cornered pictures, and canvas elements become canvas shapes and texts.
 * Collect walks the canvases before the world, since their items decide whether the world is
 * needed at all, and then repairs the drawing order by moving items. Both walks find components
 * through Live, which keeps one static buffer per component type, so a result holds only until the
 * next call for that type. The canvas walk starts at the outermost canvases and recurses through
 * their children.
 */
#include "engine/render/DrawCollector.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/Scene.h"
#include "engine/render/Drawable.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ScreenComposer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIText.h"

namespace engine {
namespace {

// The climb starts at the object itself, so an object that carries a Canvas counts as under one.
// To learn whether a canvas is nested, pass its parent instead.
bool UnderCanvas(const GameObject& object) {
  for (const Transform* t = &object.transform(); t; t = t->parent())
    if (t->gameObject().GetComponent<Canvas>()) return true;
  return false;
}

// The part of `texture` a sprite shows, in 0..1 texture coordinates.
Rect SpriteUv(const Sprite& sprite) {
  const auto& texture = sprite.texture();
  // A texture without width or height would divide by zero below. Otherwise a sprite at x 64 and
  // 32 wide in a 256 wide texture gives x 0.25 and width 0.125.
  if (!texture || texture->width() == 0 || texture->height() == 0) return {};
  const Vec2 size(static_cast<float>(texture->width()), static_cast<float>(texture->height()));
  return {sprite.rect().x / size.x, sprite.rect().y / size.y, sprite.rect().width / size.x,
          sprite.rect().height / size.y};
}

void AddSprite(const SpriteRenderer& renderer, DrawList& list) {
  const Sprite& sprite = renderer.sprite();
  if (!sprite.texture() || sprite.rect().width <= 0.0f || sprite.rect().height <= 0.0f) return;
  const Vec2 size = sprite.worldSize();
  // The pivot is a fraction of the size, with its y counted down from the top edge while local y
  // points up. A 2 x 1 sprite with pivot (0.5, 1) spans x -1 to 1 and y 0 to 1, so it stands on
  // its object's position.
  const float left = -sprite.pivot().x * size.x, right = left + size.x;
  const float top = sprite.pivot().y * size.y, bottom = top - size.y;
  const std::array<Vec3, 4> local{Vec3(left, top, 0), Vec3(right, top, 0), Vec3(right, bottom, 0),
                                  Vec3(left, bottom, 0)};
  DrawList::Picture picture;
  picture.texture = sprite.texture();
  picture.uv = SpriteUv(sprite);
  picture.color = renderer.color();
  picture.sortingOrder = renderer.sortingOrder();
  picture.amongMeshes = renderer.amongMeshes();
  picture.sortPoint = renderer.sortPoint();
  const Transform& t = renderer.transform();
  if (renderer.faceCamera()) {
    const Vec3 scale = t.lossyScale();
    picture.faceCamera = true;
    picture.center = t.position();
    // Only the scale goes into the corners: they stay offsets from the centre, and the object's
    // rotation is left out because the camera gives the picture its orientation.
    for (int i = 0; i < 4; ++i) picture.corners[i] = local[i] * Vec3(scale.x, scale.y, 0.0f);
  } else {
    const Mat4 toWorld = t.localToWorld();
    // The w of 1 makes the matrix apply its translation too, so these corners are finished world
    // positions and the picture's centre is not set.
    for (int i = 0; i < 4; ++i) picture.corners[i] = Vec3(toWorld * Vec4(local[i], 1.0f));
  }
  list.AddPicture(std::move(picture));
}

void AddParticles(const ParticleSystem& system, DrawList& list) {
  for (const ParticleSystem::Particle& p : system.particles()) {
    // Falls from 1 at birth to 0 at the end of life: age 0.5 of lifetime 2 gives 0.75. A lifetime
    // of zero or less skips the division and leaves the colour unfaded.
    const float fade = p.lifetime > 0.0f ? std::clamp(1.0f - p.age / p.lifetime, 0.0f, 1.0f) : 1.0f;
    const float h = p.size * 0.5f;
    DrawList::Picture picture;
    picture.amongMeshes = true;
    picture.faceCamera = true;
    picture.center = p.position;
    picture.corners = {Vec3(-h, h, 0), Vec3(h, h, 0), Vec3(h, -h, 0), Vec3(-h, -h, 0)};
    picture.color = p.color.WithAlpha(p.color.a * fade);
    list.AddPicture(std::move(picture));
  }
}

// A texture rect that reaches past 0..1 repeats the texture, as when a strip scrolls.
void AddRepeated(const Rect& rect, const Color& color, const std::shared_ptr<const Texture>& texture, const Rect& uv,
                 DrawList& list) {
  constexpr float kMaxTiles = 16.0f;
  // The size test is negated so that NaN, which fails every comparison, also lands here. Such a
  // rect, one over the tile limit or one with a non-finite offset gets the texture stretched once
  // over it.
  if (!(uv.width > 0.0f && uv.height > 0.0f) || uv.width > kMaxTiles || uv.height > kMaxTiles || !std::isfinite(uv.x) ||
      !std::isfinite(uv.y)) {
    list.AddUIRect(rect, color, texture, {0, 0, 1, 1});
    return;
  }
  const float u0 = uv.x, u1 = uv.x + uv.width, v0 = uv.y, v1 = uv.y + uv.height;
  // Each pass handles one whole-numbered tile of texture space, cut to the part the uv rect
  // covers. Starting at the floor makes negative offsets work as well: an offset of -0.25 begins
  // in tile -1.
  for (float tv = std::floor(v0); tv < v1; tv += 1.0f) {
    const float a = std::max(v0, tv), b = std::min(v1, tv + 1.0f);
    if (b <= a) continue;
    for (float tu = std::floor(u0); tu < u1; tu += 1.0f) {
      const float c = std::max(u0, tu), d = std::min(u1, tu + 1.0f);
      if (d <= c) continue;
      const Rect piece{rect.x + (c - u0) / uv.width * rect.width, rect.y + (a - v0) / uv.height * rect.height,
                       (d - c) / uv.width * rect.width, (b - a) / uv.height * rect.height};
      // Subtracting the tile's own number brings the coordinates back into 0..1. With x 0.75 and
      // width 0.5 on a rect 100 wide, the first piece covers 0 to 50 with texture 0.75 to 1, the
      // second 50 to 100 with texture 0 to 0.25.
      list.AddUIRect(piece, color, texture, {c - tu, a - tv, d - c, b - a});
    }
  }
}

// The components of one kind a frame walks, kept from frame to frame so that finding them
// allocates nothing once the scene has been drawn.
template <typename T>
const std::vector<T*>& Live(const Scene& scene) {
  // One vector exists per T, and the caller gets a reference to it. Calling Live for the same T
  // inside a loop over its result would change the vector being walked.
  static std::vector<T*> found;
  scene.FindAllInto(found);
  return found;
}

Rect CanvasRectOf(const GameObject& object) {
  if (const auto* rt = object.GetComponent<RectTransform>()) return rt->canvasRect();
  return {0.0f, 0.0f, Canvas::kReferenceWidth, Canvas::kReferenceHeight};
}

}  // namespace

void DrawCollector::Collect(const Scene& scene, DrawList& list) {
  // The canvases first: under a backdrop over the whole canvas (an open menu) the world does
  // not show, and is not gathered at all. Otherwise its canvas items, if any, are put back
  // before the canvases', where gathering the world first would have put them.
  const std::size_t canvasItems = list.uiItems().size();
  CollectCanvases(scene, list);
  bool covered = false;
  // The call fills in `covered`, so it has to stand left of the &&. The index test ignores a
  // covering item that was in the list before this call: only this scene's canvases may hide its
  // world.
  if (ScreenComposer::CoveringItem(list, covered) >= canvasItems && covered) return;
  const std::size_t worldItems = list.uiItems().size();
  CollectWorld(scene, list);
  // With 2 items at the start, 3 from the canvases and 2 from the world, this moves items 5 and 6
  // to position 2, in front of the canvases' three.
  if (list.uiItems().size() > worldItems) list.MoveUIItemsBefore(worldItems, canvasItems);
}

void DrawCollector::CollectCanvases(const Scene& scene, DrawList& list) {
  static std::vector<Canvas*> canvases;
  canvases.clear();
  for (Canvas* canvas : Live<Canvas>(scene)) {
    const Transform* parent = canvas->transform().parent();
    // A nested canvas is left out because CollectCanvas reaches it through its parent's children;
    // listing it here too would draw it twice.
    if (canvas->IsLive() && !(parent && UnderCanvas(parent->gameObject()))) canvases.push_back(canvas);
  }
  // By sort order, ties in scene order: an insertion sort, as there are few canvases and it
  // takes no buffer (std::stable_sort allocates one every frame).
  for (std::size_t i = 1; i < canvases.size(); ++i)
    for (std::size_t j = i; j > 0 && canvases[j - 1]->sortOrder() > canvases[j]->sortOrder(); --j)
      std::swap(canvases[j - 1], canvases[j]);
  for (const Canvas* canvas : canvases) CollectCanvas(canvas->gameObject(), list);
}

void DrawCollector::CollectWorld(const Scene& scene, DrawList& list) {
  for (const MeshRenderer* mesh : Live<MeshRenderer>(scene))
    if (mesh->IsLive())
      list.AddMesh(mesh->shape(), mesh->transform().localToWorld(), mesh->material().GetColor(Material::kMainColor));
  // Drawables under a canvas are left to CollectCanvas, which would otherwise draw them a second
  // time. Meshes, sprites and particles have no such test, as the canvas walk does not handle
  // them.
  for (const Drawable* drawable : Live<Drawable>(scene))
    if (drawable->IsLive() && !UnderCanvas(drawable->gameObject())) drawable->Draw(list);
  for (const SpriteRenderer* sprite : Live<SpriteRenderer>(scene))
    if (sprite->IsLive()) AddSprite(*sprite, list);
  for (const ParticleSystem* particles : Live<ParticleSystem>(scene))
    if (particles->IsLive()) AddParticles(*particles, list);
}

void DrawCollector::CollectCanvas(const GameObject& object, DrawList& list) {
  // Returning here also skips the children, so an inactive or destroyed object hides its whole
  // subtree.
  if (!object.activeInHierarchy() || object.IsDestroyed()) return;
  for (const auto& component : object.components()) {
    if (!component->IsLive()) continue;
    // The first type that matches draws the component, and the rest of the chain is skipped, so
    // one component is drawn at most once.
    if (const auto* image = dynamic_cast<const UIImage*>(component.get())) {
      const Sprite& sprite = image->sprite();
      list.AddUIFilledRect(CanvasRectOf(object), image->color(), sprite.texture(),
                           sprite.texture() ? SpriteUv(sprite) : Rect{0, 0, 1, 1}, image->fillMethod(),
                           image->fillAmount());
    } else if (const auto* raw = dynamic_cast<const RawImage*>(component.get())) {
      if (raw->texture())
        AddRepeated(CanvasRectOf(object), raw->color(), raw->texture(), raw->uvRect(), list);
      else
        list.AddUIRect(CanvasRectOf(object), raw->color());
    } else if (const auto* text = dynamic_cast<const UIText*>(component.get())) {
      list.AddText({text->text(), CanvasRectOf(object), text->fontSize(), text->color(), text->alignment(), false});
    } else if (const auto* drawable = dynamic_cast<const Drawable*>(component.get())) {
      drawable->Draw(list);
    }
  }
  // Children follow the object's own components and so are drawn over them. A nested Canvas is an
  // ordinary child here, and its sort order has no effect.
  for (const Transform* child : object.transform().children()) CollectCanvas(child->gameObject(), list);
}

}  // namespace engine
