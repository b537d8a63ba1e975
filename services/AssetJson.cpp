/*
 * Reads JSON assets through the engine's file reader and holds the float rules that loaders share.
 * FiniteFloat alone decides what is usable; FloatProblem words the refusal and ReadFloatMember
 * combines the two, so the test and its message cannot disagree. Problems in values come back as
 * text, with an empty string for success.
 */
#include "services/AssetJson.h"

#include <cmath>
#include <limits>

#include "engine/base/NumberText.h"
#include "engine/platform/JsonFile.h"

std::optional<nlohmann::json> AssetJson::Read(const std::filesystem::path& file, std::string* error) {
  return engine::JsonFile::Read(file, error);
}

std::optional<nlohmann::json> AssetJson::ReadObject(const std::filesystem::path& file, std::string* error) {
  auto json = Read(file, error);
  if (json && !json->is_object()) {
    if (error) *error = file.string() + ": must hold a JSON object";
    return std::nullopt;
  }
  return json;
}

std::string AssetJson::ReadFloatMember(const nlohmann::json& object, const char* name, float& out) {
  const std::string member = std::string("member '") + name + "' ";
  const auto found = object.find(name);
  if (found == object.end()) return member + "is missing";
  const std::string problem = FloatProblem(*found);
  if (!problem.empty()) return member + problem;
  // Safe to dereference: an empty problem means FiniteFloat gave a value. On the earlier returns
  // `out` keeps what it held.
  out = *FiniteFloat(*found);
  return "";
}

std::optional<float> AssetJson::FiniteFloat(const nlohmann::json& value) {
  if (!value.is_number()) return std::nullopt;
  const double wide = value.get<double>();
  // The range is tested before the cast, because converting a double beyond float's range is
  // undefined. 1e39 is refused here.
  if (!std::isfinite(wide) || std::fabs(wide) > std::numeric_limits<float>::max()) return std::nullopt;
  return static_cast<float>(wide);
}

std::string AssetJson::FloatProblem(const nlohmann::json& value) {
  if (!value.is_number()) return "must be a number";
  if (FiniteFloat(value)) return "";
  return "must be a finite 32-bit number, got " + NumberText(value.get<double>());
}

std::string AssetJson::NumberText(float value) { return engine::NumberText::Shortest(value); }

std::string AssetJson::NumberText(double value) { return engine::NumberText::Shortest(value); }

double AssetJson::JsonFloat(float value) {
  if (!std::isfinite(value)) return value;  // JSON has no text for it (written as null); loaders reject it
  // Widening 3.2f directly would write 3.2000000476837; going through the text "3.2" gives the
  // double 3.2.
  const std::string text = NumberText(value);
  return engine::NumberText::Parse(text, value);
}
