/*
 * Runs one of two action lists depending on whether the enclosing panel's song has a stored
 * record. OnCreate finds the panel, and OnEnable starts the delayed check, which reads the panel's
 * song only after the wait.
 */
#include "progress/CheckIfSongUnlocked.h"

#include "engine/base/Assert.h"
#include "engine/core/GameObject.h"
#include "progress/CustomUserData.h"
#include "progress/SongPanel.h"

void CheckIfSongUnlocked::OnCreate() {
  // The climb starts at this object itself, so the nearest panel wins.
  for (engine::Transform* t = &transform(); t && !mySongPanel; t = t->parent())
    mySongPanel = t->gameObject().GetComponent<SongPanel>();
  RB_ASSERT(mySongPanel != nullptr, "CheckIfSongUnlocked on '" + gameObject().name() + "' is not inside a SongPanel");
}

void CheckIfSongUnlocked::OnEnable() { StartRoutine(Check()); }

void CheckIfSongUnlocked::RemapCopiedReferences(const engine::CopyMap& map) {
  onCheckTrue.Remap(map);
  onCheckFalse.Remap(map);
  map.Remap(mySongPanel);
}

engine::Routine CheckIfSongUnlocked::Check() {
  co_await engine::WaitRealSeconds(kCheckDelay);
  const auto& song = mySongPanel->GetSongData();
  // A panel never given a song (the template) has nothing to check.
  if (!song) co_return;
  // A title is filled in only when a matching record was parsed; the stars play no part.
  if (CustomUserData::GetSavedSongPrefs(song->title).title)
    onCheckTrue.Invoke();
  else
    onCheckFalse.Invoke();
}
