/*
 * Saves a surface as a picture by encoding it into memory first and writing the finished bytes in
 * one call. Save picks the format from the name, hands SDL_image a stream backed by a MemorySink,
 * and passes the result to OutputFile. A failed encoding therefore never reaches the file.
 */
#include "engine/platform/sdl/ImageFile.h"

#include <SDL_image.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string>

#include "engine/platform/OutputFile.h"

namespace engine {
namespace {

// An SDL stream that writes into a growing string, so the picture is encoded whole before any
// of it goes to the disk.
struct MemorySink {
  std::string bytes;
  std::size_t at = 0;
};

MemorySink& SinkOf(SDL_RWops* rw) { return *static_cast<MemorySink*>(rw->hidden.unknown.data1); }

// The stream keeps only a pointer to `into`, which must outlive it. Null when SDL cannot allocate
// the stream.
SDL_RWops* MemoryWriter(MemorySink& into) {
  SDL_RWops* rw = SDL_AllocRW();
  if (!rw) return nullptr;
  rw->hidden.unknown.data1 = &into;
  rw->size = [](SDL_RWops* self) -> Sint64 { return static_cast<Sint64>(SinkOf(self).bytes.size()); };
  rw->seek = [](SDL_RWops* self, Sint64 offset, int whence) -> Sint64 {
    MemorySink& sink = SinkOf(self);
    const Sint64 base = whence == RW_SEEK_SET   ? 0
                        : whence == RW_SEEK_CUR ? static_cast<Sint64>(sink.at)
                                                : static_cast<Sint64>(sink.bytes.size());
    // A seek before the start fails and leaves the position as it was; one past the end is
    // allowed, and the next write fills the gap with zeros.
    if (base + offset < 0) return -1;
    sink.at = static_cast<std::size_t>(base + offset);
    return static_cast<Sint64>(sink.at);
  };
  rw->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
  rw->write = [](SDL_RWops* self, const void* data, size_t size, size_t count) -> size_t {
    MemorySink& sink = SinkOf(self);
    const std::size_t length = size * count;
    // Grows only when the write runs past the end: 8 bytes at position 4 of a 10-byte string make
    // it 12 long, overwriting 6 and adding 2.
    if (sink.bytes.size() < sink.at + length) sink.bytes.resize(sink.at + length);
    sink.bytes.replace(sink.at, length, static_cast<const char*>(data), length);
    sink.at += length;
    return count;
  };
  // Frees the stream alone; the bytes stay with the sink for Save to use.
  rw->close = [](SDL_RWops* self) -> int {
    SDL_FreeRW(self);
    return 0;
  };
  return rw;
}

}  // namespace

// Only the last extension counts: "shot.PNG" is png, "shot.png.txt" is nothing.
std::optional<ImageFile::Format> ImageFile::FormatFor(const std::string& path) {
  std::string extension = std::filesystem::path(path).extension().string();
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return std::tolower(c); });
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
  MemorySink sink;
  SDL_RWops* memory = MemoryWriter(sink);
  // The 1 makes SDL_image close the stream, so it is not freed here. A stream that could not be
  // made counts as a failed encoding.
  const int failed = !memory                  ? -1
                     : *format == Format::png ? IMG_SavePNG_RW(surface, memory, 1)
                                              : IMG_SaveJPG_RW(surface, memory, 1, kJpegQuality);
  if (failed != 0 || sink.bytes.empty()) {
    if (error) *error = "cannot make the picture '" + path + "': it could not be encoded";
    return false;
  }
  return OutputFile::WriteAll(path, sink.bytes, error);
}

}  // namespace engine
