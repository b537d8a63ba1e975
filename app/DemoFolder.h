// The folder of the no-display demo's screenshot, report and data: made fresh for each demo
// with mkdtemp, readable by this user alone, under $XDG_RUNTIME_DIR when that is a private
// folder of this user's, else under $TMPDIR or /tmp. Its name cannot be guessed, so no other
// user can make it first and plant links in it.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace app {

class DemoFolder {
 public:
  DemoFolder() = delete;

  // The new folder; nothing, with the reason in `error`, when none could be made. `note` says
  // why XDG_RUNTIME_DIR was passed over, when it was set and was not used.
  static std::optional<std::filesystem::path> Make(std::string* note, std::string* error);
  // Why `folder` is not a private folder of this user's (it must be a real folder, owned by
  // this user, that no one else may enter), or empty.
  static std::string NotPrivate(const std::filesystem::path& folder);
};

}  // namespace app
