// Reading and checking the game's JSON assets (settings, configuration, songs): one place that
// decides what counts as a usable number and how a bad value is shown in an error line.
#pragma once

#include <nlohmann/json.hpp>

#include <filesystem>
#include <optional>
#include <string>

class AssetJson {
 public:
  AssetJson() = delete;

  // The parsed file, or nothing with `error` set to one line naming the file and the problem.
  // Unlike a bare parse, a number too large for a double ("1e999") is an error, not a throw.
  static std::optional<nlohmann::json> Read(const std::filesystem::path& file, std::string* error);
  // As Read, for files whose top level must be an object (every asset): anything else is an error.
  static std::optional<nlohmann::json> ReadObject(const std::filesystem::path& file, std::string* error);

  // Sets `out` to member `name` of `object` when it is a usable float; otherwise returns the
  // problem ("member 'serveDelay' is missing", "member 'serveDelay' must be a number").
  static std::string ReadFloatMember(const nlohmann::json& object, const char* name, float& out);

  // The value as a float when it is a JSON number that a 32-bit float holds as a finite value.
  static std::optional<float> FiniteFloat(const nlohmann::json& value);
  // Why `value` is not a usable float ("must be a number", "must be a finite 32-bit number, got
  // 1e+39"), or empty when it is one.
  static std::string FloatProblem(const nlohmann::json& value);

  // The shortest text that reads back to the same value: 3.2f gives "3.2", not "3.2000000476".
  static std::string NumberText(float value);
  static std::string NumberText(double value);
  // The double to write for a float in a JSON file: it prints in the float's shortest form and
  // reads back to the same float.
  static double JsonFloat(float value);
};
