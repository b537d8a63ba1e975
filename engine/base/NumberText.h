// Numbers as the shortest decimal text that reads back as the very same value ("0.1", "1e+30"),
// and back: std::to_chars and std::from_chars where the C++ library has them for floating point,
// else the C library's printf and strtod, trying more digits until the text reads back.
#pragma once

#include <string>
#include <string_view>

namespace engine {

class NumberText {
 public:
  static std::string Shortest(float value);
  static std::string Shortest(double value);
  // The number at the start of `text`; `fallback` when there is none.
  static double Parse(std::string_view text, double fallback);
};

}  // namespace engine
