// Easing curves: how a tween's progress (0 at its start, 1 at its end) is shaped over its time.
#pragma once

namespace engine {

enum class Ease {
  // What a tween uses unless told otherwise: OutQuad, a quick start that settles gently, which
  // suits most moves, pops and fades in the menus and on the table.
  Default,
  Linear,
  InQuad,
  OutQuad,
  InOutQuad,
  InOutSine,
  // Springs past both ends before it settles: values run below 0 and above 1.
  InOutElastic,
};

// The eased progress at `t`, clamped to [0, 1]. Every curve gives exactly 0 at 0 and 1 at 1.
float Evaluate(Ease ease, float t);

}  // namespace engine
