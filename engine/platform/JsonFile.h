// Reading and writing whole JSON files (song charts, settings, level data). Nothing here logs:
// the caller knows whether a bad file is worth a warning or ends a load.
#pragma once

#include <nlohmann/json.hpp>

#include <filesystem>
#include <optional>
#include <string>

namespace engine {

class JsonFile {
 public:
  // The parsed file, or nullopt when it is missing, unreadable or not valid JSON; `error` then
  // gets one line naming the file and the problem (for bad JSON, the byte where it went wrong).
  static std::optional<nlohmann::json> Read(const std::filesystem::path& file, std::string* error = nullptr);

  // Writes the value (pretty-printed) to a temporary file beside `file`, syncs it and renames
  // it over `file`, so a crash leaves either the old file or the new one, never half of it.
  // Creates the folder if needed. False with `error` filled on failure; `file` is then untouched.
  static bool Write(const std::filesystem::path& file, const nlohmann::json& value, std::string* error = nullptr);
};

}  // namespace engine
