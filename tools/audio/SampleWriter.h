// Where a decoder puts what it decodes: one stretch of a song's samples, written in place, the
// channels averaged to one when the song is mixed to mono. Frames past the stretch's end (the
// last stretch of a file whose header undercounts) are kept aside. Tracks the loudest sample.
#pragma once

#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

namespace tools {

class SampleWriter {
 public:
  // `room` frames of `width` samples each (1 when mixing) starting at `to`, for a decoder that
  // gives `channels` channels.
  SampleWriter(float* to, std::size_t room, int channels, bool mixToMono);

  // Frames still to write before the stretch is full.
  std::size_t Room() const { return room_ - written_; }
  std::size_t written() const { return written_; }
  float peak() const { return peak_; }
  // Samples written past the stretch, interleaved as the stretch is.
  const std::vector<float>& beyond() const { return beyond_; }
  std::vector<float> TakeBeyond() { return std::move(beyond_); }
  // Makes room aside for this many frames (memory that is only touched when written).
  void ExpectBeyond(std::size_t frames);

  // Called with the count of every batch of frames written from now on (on the writing thread).
  void OnWritten(std::function<void(std::size_t frames)> heard) { heard_ = std::move(heard); }

  // `count` frames, one array per channel (as Vorbis decodes them).
  void Planar(const float* const* channels, std::size_t count);
  // `count` frames, their channels side by side.
  void Interleaved(const float* frames, std::size_t count);

 private:
  // Where the next `count` frames go: into the stretch while it has room, else aside.
  float* Next(std::size_t count);
  // Samples a frame takes here: one when mixing, else one a channel.
  std::size_t Width() const { return mix_ ? 1 : static_cast<std::size_t>(channels_); }
  void RaisePeak(const float* from, std::size_t samples);

  float* to_;
  std::size_t room_;
  std::size_t written_ = 0;
  int channels_;
  bool mix_;
  float peak_ = 0.0f;
  std::vector<float> beyond_;
  std::function<void(std::size_t)> heard_;
};

}  // namespace tools
