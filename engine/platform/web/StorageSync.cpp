#include "engine/platform/StorageSync.h"

#include <emscripten.h>

namespace engine {

// The page's script (app/web/page.js) mounts the data folder on IndexedDB and copies it there.
void StorageSync::AfterWrite() {
  EM_ASM({
    if (Module.rallyBeatSync) Module.rallyBeatSync();
  });
}

}  // namespace engine
