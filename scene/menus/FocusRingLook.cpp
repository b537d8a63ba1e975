#include "scene/menus/FocusRingLook.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

void FocusRingLook::OnLateFrame() {
  const auto* ring = gameObject().GetComponent<engine::RectTransform>();
  if (!ring) return;
  for (engine::RectTransform* edge : acrossEdges) edge->SetSize({ring->size().x, edge->size().y});
  for (engine::RectTransform* edge : downEdges) edge->SetSize({edge->size().x, ring->size().y});
}
