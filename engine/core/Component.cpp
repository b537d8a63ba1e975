/*
 * Gives a component its shortcuts to the scene and the engine by following its owner: object,
 * scene, engine. Delayed calls and routines are kept by the engine and filed under this component,
 * so cancelling or stopping them all leaves those of other components alone. The owner pointer
 * starts out null, so none of the shortcuts work in a constructor.
 */
#include "engine/core/Component.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/di/Injector.h"
#include "engine/base/Log.h"

namespace engine {

Transform& Component::transform() const { return owner_->transform(); }
Scene& Component::scene() const { return owner_->scene(); }
Engine& Component::engine() const { return owner_->scene().engine(); }
Time& Component::time() const { return engine().time(); }
const Input& Component::input() const { return engine().input(); }

void Component::SetEnabled(bool enabled) {
  // Setting the same value again stops here, so Refresh runs only on a real change.
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  scene().Refresh(*this);
}

std::string Component::TypeName() const { return DemangledName(typeid(*this)); }

void Component::Invoke(std::function<void()> call, double seconds) {
  engine().delayedCalls().Schedule(*this, time().time() + seconds, std::move(call));
}

void Component::InvokeMethod(void (Component::*method)(), double seconds) {
  engine().delayedCalls().Schedule(*this, time().time() + seconds, method);
}

void Component::CancelInvokes() { engine().delayedCalls().CancelAll(*this); }
bool Component::IsInvoking() const { return engine().delayedCalls().HasPending(*this); }

RoutineId Component::StartRoutine(Routine routine) {
  // Only the object's activity counts, so a disabled component on an active object can still start
  // routines.
  if (!owner_->activeInHierarchy()) {
    Log::Warning("ROUTINE: not started, object '" + owner_->name() + "' is inactive");
    return 0;
  }
  return engine().routines().Start(*this, std::move(routine));
}

void Component::StopRoutine(RoutineId id) { engine().routines().Stop(id); }
void Component::StopAllRoutines() { engine().routines().StopAll(*this); }

}  // namespace engine
