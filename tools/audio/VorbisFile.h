// One Ogg Vorbis stream read from bytes in memory with libvorbisfile, which seeks to the exact
// sample: several of these over the same bytes decode parts of one song side by side, each
// giving the very samples a decoding from the start gives there.
// Threading: each VorbisFile on one thread at a time; the bytes are only read.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

#include "tools/audio/SampleWriter.h"

struct OggVorbis_File;

namespace tools {

class VorbisFile {
 public:
  // Null unless the bytes hold a single seekable Ogg Vorbis stream; the bytes must outlive it.
  static std::unique_ptr<VorbisFile> Open(std::span<const unsigned char> bytes);
  ~VorbisFile();
  VorbisFile(const VorbisFile&) = delete;
  VorbisFile& operator=(const VorbisFile&) = delete;

  int channels() const { return channels_; }
  int sampleRate() const { return sampleRate_; }
  std::int64_t frames() const { return frames_; }

  // Moves to `frame`, from where Decode goes on; false when it cannot.
  bool Seek(std::int64_t frame);
  // Decodes `frames` frames (to the end when negative, or when the stream ends first) into
  // `to`; false on damaged data.
  bool Decode(SampleWriter& to, std::int64_t frames);

 private:
  explicit VorbisFile(std::span<const unsigned char> bytes);

  // libvorbisfile's reading callbacks, over bytes_.
  static std::size_t ReadBytes(void* into, std::size_t size, std::size_t count, void* self);
  static int SeekBytes(void* self, std::int64_t offset, int whence);
  static long TellBytes(void* self);

  std::span<const unsigned char> bytes_;
  std::size_t at_ = 0;
  std::unique_ptr<OggVorbis_File> file_;
  bool open_ = false;
  int channels_ = 0;
  int sampleRate_ = 0;
  std::int64_t frames_ = 0;
};

}  // namespace tools
