// The court as the player sees it: the hall floor with a lighter play mat, the table (a blue
// top with white edge and centre lines, a dark rim and legs) and the net with its posts.
// Everything is placed from CourtLayout in world coordinates; the object's own transform is
// not used, so it can sit anywhere in the hierarchy. Main thread only.
#pragma once

#include "engine/base/Color.h"
#include "engine/render/Drawable.h"

class CourtVisual : public engine::Drawable {
 public:
  struct Colors {
    engine::Color floor = engine::Color::FromBytes(70, 150, 180);
    engine::Color mat = engine::Color::FromBytes(236, 214, 172);
    engine::Color tableTop = engine::Color::FromBytes(26, 104, 200);
    engine::Color tableRim = engine::Color::FromBytes(20, 52, 104);
    engine::Color lines = engine::Color::FromBytes(250, 250, 250);
    engine::Color legs = engine::Color::FromBytes(48, 52, 64);
    engine::Color net = engine::Color::FromBytes(24, 28, 40, 150);
    engine::Color netBand = engine::Color::FromBytes(250, 250, 250);
  };

  CourtVisual() = default;
  explicit CourtVisual(const Colors& colors) : colors_(colors) {}

  void Draw(engine::DrawList& list) const override;

 private:
  void DrawTable(engine::DrawList& list) const;
  void DrawNet(engine::DrawList& list) const;

  Colors colors_;
};
