/*
 * Shares open clips by path through one static table of weak references, while a single strong
 * reference keeps the newest clip open.
 */
#include "engine/audio/AudioClipCache.h"

#include <map>

namespace engine {
namespace {

struct Clips {
  std::map<std::filesystem::path, std::weak_ptr<const AudioClip>> byPath;
  std::shared_ptr<const AudioClip> last;
};

Clips& Cache() {
  static Clips clips;
  return clips;
}

}  // namespace

std::shared_ptr<const AudioClip> AudioClipCache::Get(const std::filesystem::path& path) {
  Clips& cache = Cache();
  std::shared_ptr<const AudioClip> clip = cache.byPath[path].lock();
  if (!clip) {
    clip = AudioClip::Open(path);
    if (clip->empty()) {
      cache.byPath.erase(path);
      return clip;
    }
    cache.byPath[path] = clip;
  }
  cache.last = clip;
  // Runs after `last` is replaced, so the previous clip's entry goes now if nothing else held it.
  std::erase_if(cache.byPath, [](const auto& entry) { return entry.second.expired(); });
  return clip;
}

void AudioClipCache::Clear() {
  Cache().byPath.clear();
  Cache().last.reset();
}

}  // namespace engine
