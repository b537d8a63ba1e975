// A run's input, frame by frame, with the random seed it was played with: replaying the same
// frames with the same seed reproduces the run exactly.
//
// The file is text, one record per line (a line may end in CR LF, as an editor may have saved it):
//   rallybeat-input 1                       format and version
//   seed 42
//   meta <key> <value...>                   free text the recorder adds (song, options)
//   f <dt> <x> <y> <flags> <w> <h> <held> <down>
//                                           one frame: real delta (seconds, exact), pointer
//                                           position, flags (1 pressed, 2 down, 4 up), screen
//                                           size, keys held and keys gone down ("-" or codes
//                                           joined by ",")
//   r <n>                                   the previous frame n more times, edges cleared
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "engine/input/InputFrame.h"

namespace engine {

class InputRecording {
 public:
  struct Frame {
    double delta = 0.0;
    InputFrame input;
  };
  // The most frames a recording read from text may hold: over 18 hours at 60 frames a second,
  // more than any run of the game, and a few hundred MB at most.
  static constexpr std::size_t kMaxFrames = 4'000'000;
  // The frame durations a recording may hold (seconds): those a manual clock runs at. A shorter
  // one (0 s above all) would replay without the clock ever reaching the song's end.
  static constexpr double kShortestFrame = 0.001;
  static constexpr double kLongestFrame = 0.1;

  std::uint64_t seed = 0;
  std::map<std::string, std::string> meta;

  void Append(double delta, const InputFrame& input) { frames_.push_back({delta, input}); }
  const std::vector<Frame>& frames() const { return frames_; }
  std::size_t size() const { return frames_.size(); }

  bool Save(const std::filesystem::path& file, std::string* error = nullptr) const;
  // Reads a recording; on a bad file returns false and names the file, line and problem.
  static bool Load(const std::filesystem::path& file, InputRecording& out, std::string* error = nullptr);

  std::string ToText() const;
  static bool FromText(const std::string& text, InputRecording& out, std::string* error);

 private:
  std::vector<Frame> frames_;
};

}  // namespace engine
