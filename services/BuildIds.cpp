#include "services/BuildIds.h"

#include "engine/base/Log.h"
#include "engine/platform/WebRequest.h"
#include "services/MyIds.h"

namespace {

std::filesystem::path& Folder() {
  static std::filesystem::path folder;
  return folder;
}

}  // namespace

void BuildIds::SetStreamingAssetsFolder(std::filesystem::path folder) { Folder() = std::move(folder); }

const std::filesystem::path& BuildIds::StreamingAssetsFolder() { return Folder(); }

std::string BuildIds::GetIronsourceId() {
  // The web request reads the file whole before it returns: the game thread waits for it.
  const engine::WebResult read = engine::WebRequest::ReadLocal((Folder() / kIdsFileName).string());
  engine::Log::Info("CHECKING STRING: " + read.body);
  return MyIds::FromJsonText(read.body).ironsourceAndroidId;
}
