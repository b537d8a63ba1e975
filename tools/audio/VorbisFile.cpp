/*
 * Feeds a byte span in memory to libvorbisfile through read, seek and tell callbacks that share
 * one cursor. Open checks the stream and caches its format before handing the object out, so Seek
 * and Decode work on an opened decoder. Decode goes on from where the last Seek or Decode stopped.
 */
#include "tools/audio/VorbisFile.h"

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace tools {

VorbisFile::VorbisFile(std::span<const unsigned char> bytes)
    : bytes_(bytes), file_(std::make_unique<OggVorbis_File>()) {}

VorbisFile::~VorbisFile() {
  // Open can also return null after the decoder opened; open_ is already set by then, so its state
  // is still released here.
  if (open_) ov_clear(file_.get());
}

std::unique_ptr<VorbisFile> VorbisFile::Open(std::span<const unsigned char> bytes) {
  // Anything but an Ogg page at the start is left to libsndfile without asking libvorbisfile.
  if (bytes.size() < 4 || std::memcmp(bytes.data(), "OggS", 4) != 0) return nullptr;
  std::unique_ptr<VorbisFile> vorbis(new VorbisFile(bytes));
  // The object itself is the callbacks' data source, so its address must not change. There is no
  // close callback, as the caller owns the bytes.
  const ov_callbacks callbacks{&ReadBytes, &SeekBytes, nullptr, &TellBytes};
  OggVorbis_File* file = vorbis->file_.get();
  if (ov_open_callbacks(vorbis.get(), file, nullptr, 0, callbacks) != 0) return nullptr;
  vorbis->open_ = true;
  // A chained file (several streams one after another) may change its format midway.
  if (!ov_seekable(file) || ov_streams(file) != 1) return nullptr;
  const vorbis_info* info = ov_info(file, 0);
  const ogg_int64_t frames = ov_pcm_total(file, 0);
  if (!info || info->channels <= 0 || info->rate <= 0 || frames < 0) return nullptr;
  vorbis->channels_ = info->channels;
  vorbis->sampleRate_ = static_cast<int>(info->rate);
  vorbis->frames_ = frames;
  return vorbis;
}

bool VorbisFile::Seek(std::int64_t frame) { return ov_pcm_seek(file_.get(), frame) == 0; }

bool VorbisFile::Decode(SampleWriter& to, std::int64_t frames) {
  constexpr std::int64_t kBlock = 4096;
  for (std::int64_t left = frames; frames < 0 || left > 0;) {
    float** pcm = nullptr;
    int stream = 0;
    // May give fewer frames than asked for, so the loop counts what arrived. The pcm buffers
    // belong to the decoder and are used before the next call.
    const long got =
        ov_read_float(file_.get(), &pcm, static_cast<int>(frames < 0 ? kBlock : std::min(kBlock, left)), &stream);
    if (got == 0) return true;  // the end of the stream
    // Frames written before the error stay in `to`.
    if (got < 0) return false;
    to.Planar(pcm, static_cast<std::size_t>(got));
    left -= got;
  }
  return true;
}

std::size_t VorbisFile::ReadBytes(void* into, std::size_t size, std::size_t count, void* self) {
  auto* vorbis = static_cast<VorbisFile*>(self);
  const std::size_t wanted = size * count, left = vorbis->bytes_.size() - vorbis->at_;
  // With 10 bytes left, a request for 100 copies 10; at the end it copies 0, which libvorbisfile
  // takes as end of file.
  const std::size_t n = std::min(wanted, left);
  std::memcpy(into, vorbis->bytes_.data() + vorbis->at_, n);
  vorbis->at_ += n;
  return size > 0 ? n / size : 0;
}

int VorbisFile::SeekBytes(void* self, std::int64_t offset, int whence) {
  auto* vorbis = static_cast<VorbisFile*>(self);
  const auto size = static_cast<std::int64_t>(vorbis->bytes_.size());
  const std::int64_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? static_cast<std::int64_t>(vorbis->at_) : size;
  const std::int64_t to = base + offset;
  // The position just past the last byte is allowed, since libvorbisfile seeks there to learn the
  // length. A refused seek leaves the cursor alone.
  if (to < 0 || to > size) return -1;
  vorbis->at_ = static_cast<std::size_t>(to);
  return 0;
}

long VorbisFile::TellBytes(void* self) { return static_cast<long>(static_cast<VorbisFile*>(self)->at_); }

}  // namespace tools
