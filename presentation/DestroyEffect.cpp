/*
 * Picks the ending when the timer fires, so keepForReuse may be set after enabling.
 */
#include "presentation/DestroyEffect.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

void DestroyEffect::DestroyAfterDelay() {
  if (keepForReuse)
    gameObject().SetActive(false);
  else
    scene().Destroy(gameObject());
}
