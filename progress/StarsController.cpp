/*
 * Lights the first stars of a row, as many as the count given. It only switches stars on, so those
 * beyond the count keep their state.
 */
#include "progress/StarsController.h"

#include <string>

#include "engine/base/Assert.h"
#include "engine/core/CopyMap.h"
#include "engine/core/GameObject.h"

void StarsController::UpdateStarsView(int stars) {
  for (int i = 0; i < stars; ++i) {
    RB_ASSERT(static_cast<std::size_t>(i) < activableStars.size() && activableStars[static_cast<std::size_t>(i)],
              "StarsController.activableStars on '" + gameObject().name() + "' has no star " + std::to_string(i + 1));
    activableStars[static_cast<std::size_t>(i)]->SetActive(true);
  }
}

// Takes each entry by reference so that a copied panel's list itself is updated.
void StarsController::RemapCopiedReferences(const engine::CopyMap& map) {
  for (engine::GameObject*& star : activableStars) map.Remap(star);
}
