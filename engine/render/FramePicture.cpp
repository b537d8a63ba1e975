/*
 * Compares a composed frame with a copy of the one before and replaces the copy when they differ.
 * SameAsLast asks Matches only if a frame is held and its textures were all applied; in any other
 * case the frame counts as new and Hold copies it. Text contents are copied rather than the
 * pointers to their source, so a later change to the source still shows up as a difference.
 */
#include "engine/render/FramePicture.h"

#include <algorithm>

#include "engine/render/Texture.h"

namespace engine {
namespace {

bool SameVertex(const ScreenComposer::Vertex& a, const ScreenComposer::Vertex& b) {
  return a.position == b.position && a.uv == b.uv && a.color == b.color;
}

}  // namespace

bool FramePicture::SameAsLast(const ScreenComposer& composer, int width, int height) {
  const bool same = held_ && stable_ && Matches(composer, width, height);
  // After a match the copy already equals the new frame, so copying is needed only otherwise.
  if (!same) Hold(composer, width, height);
  return same;
}

bool FramePicture::Matches(const ScreenComposer& composer, int width, int height) const {
  if (width != width_ || height != height_) return false;
  const auto& commands = composer.commands();
  const auto& vertices = composer.vertices();
  const auto& texts = composer.texts();
  // Equal sizes are a precondition for the loops and std::equal below, which index the held arrays
  // without further checks.
  if (commands.size() != commands_.size() || vertices.size() != vertices_.size() || texts.size() != texts_.size())
    return false;
  for (std::size_t i = 0; i < commands.size(); ++i) {
    const ScreenComposer::Command& c = commands[i];
    const Command& held = commands_[i];
    // The same texture object may have new pixels, so its version is compared too. Pixels written
    // but not applied count as a change even at an equal version.
    if (c.kind != held.kind || c.first != held.first || c.count != held.count || c.texture != held.texture ||
        (c.texture && (c.texture->version() != held.version || !c.texture->applied())) || c.blend != held.blend ||
        c.text != held.text)
      return false;
  }
  if (!std::equal(vertices.begin(), vertices.end(), vertices_.begin(), SameVertex)) return false;
  for (std::size_t i = 0; i < texts.size(); ++i) {
    const ScreenComposer::TextDraw& t = texts[i];
    const Text& held = texts_[i];
    if (t.rect != held.rect || t.pixelSize != held.pixelSize || t.source->text != held.text ||
        t.source->color != held.color || t.source->alignment != held.alignment || t.source->bold != held.bold)
      return false;
  }
  return true;
}

void FramePicture::Hold(const ScreenComposer& composer, int width, int height) {
  held_ = true;
  // One unapplied texture clears this, which makes the next frame count as new even if the texture
  // has been applied by then.
  stable_ = true;
  width_ = width;
  height_ = height;
  vertices_.assign(composer.vertices().begin(), composer.vertices().end());
  commands_.clear();
  for (const ScreenComposer::Command& c : composer.commands()) {
    commands_.push_back({c.kind, c.first, c.count, c.texture, c.texture ? c.texture->version() : 0, c.blend, c.text});
    if (c.texture && !c.texture->applied()) stable_ = false;
  }
  // Resizing keeps the strings already there, so the assignments below can reuse their storage.
  texts_.resize(composer.texts().size());
  for (std::size_t i = 0; i < texts_.size(); ++i) {
    const ScreenComposer::TextDraw& t = composer.texts()[i];
    Text& held = texts_[i];
    held.text.assign(t.source->text);
    held.rect = t.rect;
    held.pixelSize = t.pixelSize;
    held.color = t.source->color;
    held.alignment = t.source->alignment;
    held.bold = t.source->bold;
  }
}

}  // namespace engine
