/*
 * Fills component fields in two passes: component bindings are resolved against the scene first,
 * then each component's Inject looks its types up, so the order of the components does not matter.
 */
#include "engine/di/Injector.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace engine {

std::string DemangledName(const std::type_info& type) {
  int status = 0;
  // __cxa_demangle returns memory from malloc, hence std::free as the deleter.
  std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
  return status == 0 && name ? std::string(name.get()) : std::string(type.name());
}

std::string Injector::Where(const char* fieldName) const {
  if (!injecting_) return std::string("field ") + fieldName;
  return injecting_->TypeName() + "." + fieldName + " on object '" + injecting_->gameObject().name() + "'";
}

void Injector::InjectAll(Scene& scene) {
  for (auto& [type, binding] : bindings_) {
    if (!binding.resolve) continue;
    binding.instance = binding.resolve(scene);
    RB_ASSERT(binding.instance != nullptr,
              "bound component " + binding.typeName + " does not exist in scene '" + scene.name() + "'");
  }
  // Inject must not create objects or add components, as these loops hold iterators into both
  // lists.
  for (const auto& object : scene.objects())
    for (const auto& component : object->components()) {
      // Lets Where name the component if a lookup fails.
      injecting_ = component.get();
      component->Inject(*this);
    }
  injecting_ = nullptr;
}

}  // namespace engine
