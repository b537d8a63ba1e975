/*
 * Looks colours up by exact name; a failed lookup records only the warning and adds no colour, so
 * HasColor still answers false afterwards.
 */
#include "engine/render/Material.h"

#include "engine/base/Log.h"

namespace engine {

Color Material::GetColor(const std::string& property) const {
  if (auto it = colors_.find(property); it != colors_.end()) return it->second;
  if (warned_.insert(property).second)
    Log::Warning("RENDER: material '" + name_ + "' has no colour '" + property + "', using white");
  return kWhite;
}

void Material::SetColor(const std::string& property, const Color& color) { colors_[property] = color; }

}  // namespace engine
