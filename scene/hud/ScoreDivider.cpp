#include "scene/hud/ScoreDivider.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIText.h"

void ScoreDivider::OnFrame() {
  if (!divider || !rivalScore) return;
  const bool ownColon = !rivalScore->text().empty() && rivalScore->text().front() == ':';
  if (divider->activeSelf() == ownColon) divider->SetActive(!ownColon);
  auto* rect = rivalScore->gameObject().GetComponent<engine::RectTransform>();
  if (!rect) return;
  const float x = ownColon ? ownColonX : plainX;
  if (rect->position().x != x) rect->SetPosition({x, rect->position().y});
}
