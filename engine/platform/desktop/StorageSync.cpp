/*
 * Gives writes an after-step that does nothing on desktop.
 */
#include "engine/platform/StorageSync.h"

namespace engine {

void StorageSync::AfterWrite() {}

}  // namespace engine
