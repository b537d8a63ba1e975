// The rally's two sound effects, synthesised: the racket stroke (a wooden knock with a short
// body resonance) and the ball on the table (a higher, drier tick). Both start with a sharp
// attack at their first sample and stay short, so they read clearly over the music and their
// start can be found in a recording. Written as 16-bit mono WAV files.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace tools {

class EffectSounds {
 public:
  EffectSounds() = delete;

  static constexpr int kSampleRate = 48000;
  static constexpr const char* kStrokeFile = "stroke.wav";
  static constexpr const char* kBounceFile = "bounce.wav";

  // Mono samples, peak just under full scale.
  static std::vector<float> Stroke();
  static std::vector<float> Bounce();

  // Writes both files into `folder` (made if missing).
  static bool Write(const std::filesystem::path& folder, std::string* error);
};

}  // namespace tools
