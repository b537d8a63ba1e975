// What a composed frame shows, kept from one frame to the next so the window can tell a frame
// that would draw the very picture it already shows: the same output size, vertices, draw
// commands (textures by identity and version) and texts. A frame with a texture whose pixels
// were written but not applied never counts as the same: its pixels are not in its version.
// Nothing is allocated once it has held a frame of the size it is given. Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/ScreenComposer.h"

namespace engine {

class FramePicture {
 public:
  // Whether `composer`'s frame at `width` x `height` shows what the last one given showed;
  // this frame is kept for the next call either way.
  bool SameAsLast(const ScreenComposer& composer, int width, int height);
  // The next frame counts as new, whatever it shows.
  void Forget() { held_ = false; }

 private:
  struct Command {
    ScreenComposer::CommandKind kind;
    std::size_t first, count;
    std::shared_ptr<const Texture> texture;  // held, so no other texture takes its address
    std::uint64_t version;
    bool blend;
    std::size_t text;
  };
  struct Text {
    std::string text;
    Rect rect;
    int pixelSize;
    Color color;
    TextAlignment alignment;
    bool bold;
  };
  bool Matches(const ScreenComposer& composer, int width, int height) const;
  void Hold(const ScreenComposer& composer, int width, int height);

  bool held_ = false;
  bool stable_ = true;  // every texture of the held frame was applied
  int width_ = 0, height_ = 0;
  std::vector<ScreenComposer::Vertex> vertices_;
  std::vector<Command> commands_;
  std::vector<Text> texts_;
};

}  // namespace engine
