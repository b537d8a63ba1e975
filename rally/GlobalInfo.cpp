/*
 * Turns the pointer's pixel x into a centred fraction; without an engine or width it reads
 * mid-screen.
 */
#include "rally/GlobalInfo.h"

#include "engine/core/Engine.h"

float GlobalInfo::GetMousePositionXInPercentages() {
  const engine::Engine* eng = engine::Engine::Current();
  if (!eng || eng->input().screenWidth() <= 0) return 0.0f;
  return eng->input().pointerPosition().x / static_cast<float>(eng->input().screenWidth()) - 0.5f;
}
