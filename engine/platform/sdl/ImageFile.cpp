/*
 * Writes a surface as PNG or JPEG through SDL_image, settling the format from the path before the
 * disk is touched.
 */
#include "engine/platform/sdl/ImageFile.h"

#include <SDL_image.h>

#include <algorithm>
#include <cctype>
#include <filesystem>

namespace engine {

std::optional<ImageFile::Format> ImageFile::FormatFor(const std::string& path) {
  std::string extension = std::filesystem::path(path).extension().string();
  // The parameter is unsigned char because tolower is undefined for most negative values, which a
  // plain char can hold in non-ASCII names.
  std::transform(extension.begin(), extension.end(), extension.begin(), [](unsigned char c) { return std::tolower(c); });
  if (extension == ".png") return Format::png;
  if (extension == ".jpg" || extension == ".jpeg") return Format::jpeg;
  return std::nullopt;
}

bool ImageFile::Save(SDL_Surface* surface, const std::string& path, std::string* error) {
  const auto format = FormatFor(path);
  if (!format) {
    if (error) *error = "'" + path + "' names no picture format we write (give a .png, .jpg or .jpeg file)";
    return false;
  }
  const int failed = *format == Format::png ? IMG_SavePNG(surface, path.c_str())
                                            : IMG_SaveJPG(surface, path.c_str(), kJpegQuality);
  // Both SDL_image calls return 0 on success, so anything else is a failure.
  if (failed != 0) {
    if (error) *error = "cannot write the picture '" + path + "': " + SDL_GetError();
    return false;
  }
  return true;
}

}  // namespace engine
