// A still-life of the match for looking at the renderer: the court, the table with its lines
// and net, the ball with its shadow, two paddles, two posed figures, a few of the crowd, sparks,
// an emote, and the match UI (title, score, progress bar, combo ring, waveform strip). It moves
// a little with time so the window shows something alive.
#pragma once

#include <string>

namespace engine {
class Scene;
}

namespace app {

inline constexpr const char* kRenderDemoScene = "render-demo";

void BuildRenderDemoScene(engine::Scene& scene);

}  // namespace app
