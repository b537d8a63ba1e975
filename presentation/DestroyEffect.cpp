#include "presentation/DestroyEffect.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

void DestroyEffect::DestroyAfterDelay() { scene().Destroy(gameObject()); }
