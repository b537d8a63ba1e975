// The court as the player sees it: the hall floor with a lighter play mat, the table (a blue
// top with white edge and centre lines, a dark rim and legs) and the net with its posts.
// Everything is placed from CourtLayout in world coordinates; the object's own transform is
// not used, so it can sit anywhere in the hierarchy. Main thread only.
#pragma once

#include "engine/base/Color.h"
#include "engine/render/Drawable.h"
#include "scene/Palette.h"

class CourtVisual : public engine::Drawable {
 public:
  struct Colors {
    engine::Color floor = Palette::kFloor;
    engine::Color mat = Palette::kPlayMat;
    engine::Color tableTop = Palette::kTableTop;
    engine::Color tableRim = Palette::kTableRim;
    engine::Color lines = Palette::kLineWhite;
    engine::Color legs = Palette::kTableLegs;
    engine::Color net = Palette::kNet;
    engine::Color netBand = Palette::kLineWhite;
  };

  CourtVisual() = default;
  explicit CourtVisual(const Colors& colors) : colors_(colors) {}

  void Draw(engine::DrawList& list) const override;

 private:
  void DrawTable(engine::DrawList& list) const;
  void DrawNet(engine::DrawList& list) const;

  Colors colors_;
};
