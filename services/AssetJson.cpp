/*
 * Reads JSON files and converts numbers between JSON and 32-bit floats. FiniteFloat decides what
 * is usable; FloatProblem and ReadFloatMember build their messages on its answer, so the test and
 * the wording cannot drift apart. NumberText supplies the digits for messages and for JsonFloat.
 */
#include "services/AssetJson.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

#include "engine/platform/JsonFile.h"

std::optional<nlohmann::json> AssetJson::Read(const std::filesystem::path& file, std::string* error) {
  try {
    return engine::JsonFile::Read(file, error);
  } catch (const nlohmann::json::exception& e) {
    // The parser reports a number overflow as out_of_range rather than parse_error.
    if (error) *error = file.string() + ": " + e.what();
    return std::nullopt;
  }
}

std::optional<nlohmann::json> AssetJson::ReadObject(const std::filesystem::path& file, std::string* error) {
  auto json = Read(file, error);
  if (json && !json->is_object()) {
    if (error) *error = file.string() + ": must hold a JSON object";
    return std::nullopt;
  }
  return json;
}

// An empty result means success; on a problem `out` keeps its old value.
std::string AssetJson::ReadFloatMember(const nlohmann::json& object, const char* name, float& out) {
  const std::string member = std::string("member '") + name + "' ";
  const auto found = object.find(name);
  if (found == object.end()) return member + "is missing";
  const std::string problem = FloatProblem(*found);
  if (!problem.empty()) return member + problem;
  // Cannot be empty here: FloatProblem returns "" only when FiniteFloat gave a value.
  out = *FiniteFloat(*found);
  return "";
}

std::optional<float> AssetJson::FiniteFloat(const nlohmann::json& value) {
  if (!value.is_number()) return std::nullopt;
  const double wide = value.get<double>();
  // Checked before the cast, since converting a double beyond float's range is undefined. 1e39 is
  // refused, as the largest float is about 3.4e38; a tiny 1e-60 passes and becomes 0.
  if (!std::isfinite(wide) || std::fabs(wide) > std::numeric_limits<float>::max()) return std::nullopt;
  return static_cast<float>(wide);
}

std::string AssetJson::FloatProblem(const nlohmann::json& value) {
  if (!value.is_number()) return "must be a number";
  if (FiniteFloat(value)) return "";
  return "must be a finite 32-bit number, got " + NumberText(value.get<double>());
}

namespace {

// T stays float or double because the shortest digits depend on the type: 0.1f gives "0.1", but
// widened to double first it would give "0.10000000149011612".
template <typename T>
std::string ShortestText(T value) {
  char text[64];
  const auto [end, ec] = std::to_chars(text, text + sizeof text, value);
  return ec == std::errc() ? std::string(text, end) : std::string("?");
}

}  // namespace

std::string AssetJson::NumberText(float value) { return ShortestText(value); }

std::string AssetJson::NumberText(double value) { return ShortestText(value); }

// Goes through text because plain widening keeps the float's rounding error: 3.2f would become
// 3.200000047683716, while parsing its text "3.2" gives the double 3.2.
double AssetJson::JsonFloat(float value) {
  if (!std::isfinite(value)) return value;  // JSON has no text for it (written as null); loaders reject it
  const std::string text = NumberText(value);
  double wide = value;
  std::from_chars(text.data(), text.data() + text.size(), wide);
  return wide;
}
