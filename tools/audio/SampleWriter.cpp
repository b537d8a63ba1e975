/*
 * Takes a decoder's blocks, planar or interleaved, and lays their frames one after another in the
 * destination, averaging the channels when mixing. Both entry points run the same loop: Next hands
 * out a place and moves the position on, a helper or memcpy fills it, and RaisePeak scans what was
 * just written. The position and the peak are plain members without a lock, so one writer serves
 * one thread at a time.
 */
#include "tools/audio/SampleWriter.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace tools {
namespace {

// Frames [first, first + count) of per-channel arrays, averaged into `out`: each mono sample is
// (0 + left + right ...) / channels, summed in channel order, as the interleaved mix sums them.
void MixPlanar(const float* const* channels, int width, std::size_t first, std::size_t count, float* out) {
  std::fill(out, out + count, 0.0f);
  for (int c = 0; c < width; ++c) {
    const float* in = channels[c] + first;
    for (std::size_t i = 0; i < count; ++i) out[i] += in[i];
  }
  const float scale = 1.0f / static_cast<float>(width);
  for (std::size_t i = 0; i < count; ++i) out[i] *= scale;
}

void InterleavePlanar(const float* const* channels, int width, std::size_t first, std::size_t count, float* out) {
  const auto stride = static_cast<std::size_t>(width);
  for (int c = 0; c < width; ++c) {
    const float* in = channels[c] + first;
    float* to = out + c;
    for (std::size_t i = 0; i < count; ++i) to[i * stride] = in[i];
  }
}

void MixInterleaved(const float* frames, int width, std::size_t count, float* out) {
  const auto stride = static_cast<std::size_t>(width);
  const float scale = 1.0f / static_cast<float>(width);
  for (std::size_t i = 0; i < count; ++i) {
    float sum = 0.0f;
    for (std::size_t c = 0; c < stride; ++c) sum += frames[i * stride + c];
    out[i] = sum * scale;
  }
}

}  // namespace

// A single channel needs no averaging, so mix_ stays off and its samples are copied unchanged.
SampleWriter::SampleWriter(float* to, std::size_t room, int channels, bool mixToMono)
    : to_(to), room_(room), channels_(channels), mix_(mixToMono && channels > 1) {}

void SampleWriter::ExpectBeyond(std::size_t frames) { beyond_.reserve(frames * Width()); }

// The frames count as written before they are filled in, so the caller must fill them all. A count
// above a nonzero Room() would go aside whole and leave a gap in the stretch, hence the clipping
// in both loops. A pointer into beyond_ holds only until the next call, as resize may move the
// samples.
float* SampleWriter::Next(std::size_t count) {
  const std::size_t width = Width();
  if (count <= Room()) {
    float* at = to_ + written_ * width;
    written_ += count;
    return at;
  }
  const std::size_t old = beyond_.size();
  beyond_.resize(old + count * width);
  return beyond_.data() + old;
}

void SampleWriter::Planar(const float* const* channels, std::size_t count) {
  // A block that runs past the stretch is split: what fits, then the rest aside.
  for (std::size_t first = 0; first < count;) {
    // With room for 100 frames and a block of 256, the first pass takes 100 and the second puts
    // 156 aside.
    const std::size_t n = Room() > 0 ? std::min(count - first, Room()) : count - first;
    float* out = Next(n);
    if (mix_) {
      MixPlanar(channels, channels_, first, n, out);
    } else if (channels_ == 1) {
      std::memcpy(out, channels[0] + first, n * sizeof(float));
    } else {
      InterleavePlanar(channels, channels_, first, n, out);
    }
    RaisePeak(out, n * Width());
    first += n;
  }
  if (heard_) heard_(count);
}

void SampleWriter::Interleaved(const float* frames, std::size_t count) {
  const auto width = static_cast<std::size_t>(channels_);
  for (std::size_t first = 0; first < count;) {
    const std::size_t n = Room() > 0 ? std::min(count - first, Room()) : count - first;
    float* out = Next(n);
    if (mix_) {
      MixInterleaved(frames + first * width, channels_, n, out);
    } else {
      std::memcpy(out, frames + first * width, n * width * sizeof(float));
    }
    RaisePeak(out, n * Width());
    first += n;
  }
  // Heard once a block, even a split one, with frames put aside counted too.
  if (heard_) heard_(count);
}

void SampleWriter::RaisePeak(const float* from, std::size_t samples) {
  float peak = peak_;
  for (std::size_t i = 0; i < samples; ++i) peak = std::max(peak, std::fabs(from[i]));
  peak_ = peak;
}

}  // namespace tools
