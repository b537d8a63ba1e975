// Inside a song panel: every time it is enabled it waits 0.02 s of real time (the panel gets
// its song just after it is made) and then runs onCheckTrue when the panel's song has a stored
// record (it is unlocked) or onCheckFalse when it has none. The scene wires the actions that
// show the play control or the advertisement control. Main thread only.
#pragma once

#include "engine/core/Component.h"
#include "engine/ui/ActionList.h"

class SongPanel;

class CheckIfSongUnlocked : public engine::Component {
 public:
  static constexpr double kCheckDelay = 0.02;

  engine::ActionList onCheckTrue;
  engine::ActionList onCheckFalse;
  SongPanel* mySongPanel = nullptr;

  void OnCreate() override;
  void OnEnable() override;
  void RemapCopiedReferences(const engine::CopyMap& map) override;

 private:
  engine::Routine Check();
};
