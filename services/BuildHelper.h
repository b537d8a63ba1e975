// A build utility: writes an XML document to a file (platform manifests and the like). Nothing
// calls it while the game runs.
#pragma once

#include <filesystem>

namespace engine {
class XmlWriter;
}

class BuildHelper {
 public:
  BuildHelper() = delete;

  // Saves `document` as UTF-8 at `path`. The file is closed whatever happens; false (and a
  // warning naming the path) when it cannot be created or written, e.g. in a missing folder.
  static bool SaveXml(const engine::XmlWriter& document, const std::filesystem::path& path);
};
