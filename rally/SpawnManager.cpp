#include "rally/SpawnManager.h"

namespace Halvex {

void SpawnManager::ManageObjectsOnBeat(float /*spawnerId*/) {}
void SpawnManager::ClearAllTheBalls() {}
void SpawnManager::OnGameReset() {}

}  // namespace Halvex
