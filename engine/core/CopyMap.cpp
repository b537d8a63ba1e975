/*
 * Finds copies by the original's address; a null reference matches nothing and so stays null.
 */
#include "engine/core/CopyMap.h"

namespace engine {

GameObject* CopyMap::Find(const GameObject* original) const {
  auto it = copies_.find(original);
  return it == copies_.end() ? nullptr : it->second;
}

void CopyMap::Remap(GameObject*& object) const {
  if (GameObject* copy = Find(object)) object = copy;
}

}  // namespace engine
