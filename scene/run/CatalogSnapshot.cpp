/*
 * Reads the catalog from the live panels: it walks the SongPanels of the scene, keeps those on
 * show under the song list's root, and joins each title with its saved record and lit star icons.
 */
#include "scene/run/CatalogSnapshot.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "progress/CustomUserData.h"
#include "progress/SongPanel.h"
#include "progress/StarsController.h"
#include "scene/ScreenNames.h"

namespace {

// Climbs the parents to the topmost object; an object without a parent is its own root.
const engine::GameObject& RootOf(const engine::GameObject& object) {
  const engine::Transform* t = &object.transform();
  while (t->parent()) t = t->parent();
  return t->gameObject();
}

// Empty slots are skipped, and a star counts by its own active flag, whatever its parents' state.
int LitStars(const StarsController& stars) {
  int lit = 0;
  for (const engine::GameObject* star : stars.activableStars)
    if (star && star->activeSelf()) ++lit;
  return lit;
}

}  // namespace

std::vector<RunReport::CatalogEntry> CatalogSnapshot::Take(const engine::Scene& scene) {
  std::vector<RunReport::CatalogEntry> entries;
  for (const SongPanel* panel : scene.FindAll<SongPanel>()) {
    // The inactive template and panels without a song yet are left out.
    if (!panel->gameObject().activeInHierarchy() || !panel->GetSongData()) continue;
    if (RootOf(panel->gameObject()).name() != ScreenNames::kSongList) continue;  // not a suggestion
    const std::string& title = panel->GetSongData()->title;
    // The stars are the icons the panel lit, so the report says what the player saw.
    const SavedSongData saved = CustomUserData::GetSavedSongPrefs(title);
    entries.push_back({title, saved.title.has_value(), LitStars(*panel->starsController)});
  }
  return entries;
}
