/*
 * Passes one animation event on to the injected crowd as four separate calls, for numbers 1, 2, 3
 * and 5, leaving out 4.
 */
#include "presentation/CrowdEvent.h"

#include "engine/di/Injector.h"
#include "presentation/FansDanceAnimation.h"

void CrowdEvent::Inject(engine::Injector& in) { in.Required(fansDanceAnimation, "fansDanceAnimation"); }

void CrowdEvent::EndAnimationPleyer1() {
  fansDanceAnimation->OnComplitPlay1NextRandomAnimation();
  fansDanceAnimation->OnComplitPlay2NextRandomAnimation();
  fansDanceAnimation->OnComplitPlay3NextRandomAnimation();
  fansDanceAnimation->OnComplitPlay5NextRandomAnimation();
}
