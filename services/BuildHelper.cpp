#include "services/BuildHelper.h"

#include "engine/platform/XmlWriter.h"

bool BuildHelper::SaveXml(const engine::XmlWriter& document, const std::filesystem::path& path) {
  // The writer opens, writes and closes the file within this call, on success or failure.
  return document.Save(path.string());
}
