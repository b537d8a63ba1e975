// How a mesh is coloured: a name and a set of named colours that the renderer reads and
// effects fade. The renderer paints a mesh with its kMainColor ("_Color"), alpha included.
// Asking for a colour it does not have warns once per name and gives white. Main thread only.
#pragma once

#include <map>
#include <set>
#include <string>

#include "engine/base/Color.h"

namespace engine {

class Material {
 public:
  // The colour a mesh is drawn with.
  static constexpr const char* kMainColor = "_Color";

  explicit Material(std::string name = "material") : name_(std::move(name)) {}

  const std::string& name() const { return name_; }
  engine::Color GetColor(const std::string& property) const;
  // Adds the property if it is new.
  void SetColor(const std::string& property, const engine::Color& color);
  bool HasColor(const std::string& property) const { return colors_.count(property) > 0; }
  const std::map<std::string, Color>& colors() const { return colors_; }

 private:
  std::string name_;
  std::map<std::string, Color> colors_;
  mutable std::set<std::string> warned_;
};

}  // namespace engine
