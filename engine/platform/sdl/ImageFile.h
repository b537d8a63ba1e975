// Pictures written to disk (screenshots): PNG or JPEG, chosen by the file name's extension
// (.png; .jpg or .jpeg, in any case). Any other name is refused before anything is drawn.
#pragma once

#include <optional>
#include <string>

#include "engine/render/sdl/SdlHandles.h"

namespace engine {

class ImageFile {
 public:
  ImageFile() = delete;

  enum class Format { png, jpeg };
  static constexpr int kJpegQuality = 92;

  // The format the file name asks for; nothing for a name that asks for neither.
  static std::optional<Format> FormatFor(const std::string& path);
  // Writes `surface` in the format of `path`. False with one line in `error` when the name
  // asks for no format we write or the file cannot be written.
  static bool Save(SDL_Surface* surface, const std::string& path, std::string* error);
};

}  // namespace engine
