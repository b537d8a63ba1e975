// Builds the latency calibration screen (see LatencyCalibration): the instructions and the tap
// count, the whole screen as the place to tap, a table with a ball that bounces on the beat,
// the result with its -/+ 5 ms, accept and retry controls, and a way back to the song list.
// Main thread only.
#pragma once

#include <string>

namespace engine {
class Engine;
class PreferenceStore;
class Scene;
}  // namespace engine

class CalibrationSceneBuilder {
 public:
  CalibrationSceneBuilder() = delete;

  static inline const std::string kSceneName = "calibration";

  // Registers the scene under kSceneName; the accepted offset goes into `store`, which must
  // outlive every load of it.
  static void Register(engine::Engine& engine, engine::PreferenceStore& store);
  static void Build(engine::Scene& scene, engine::PreferenceStore& store);
};
