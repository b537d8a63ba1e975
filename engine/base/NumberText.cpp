/*
 * Converts between numbers and decimal text, with the preprocessor choosing one of two
 * implementations. Both Shortest overloads go through ShortestOf, so a float is judged at float
 * precision and not as a widened double. Parse reads only a leading number and ignores what
 * follows it.
 */
#include "engine/base/NumberText.h"

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <system_error>

namespace engine {
namespace {

#if defined(__cpp_lib_to_chars)
template <typename T>
std::string ShortestOf(T value) {
  char text[64];
  const auto [end, ec] = std::to_chars(text, text + sizeof text, value);
  return ec == std::errc() ? std::string(text, end) : std::string("?");
}
#else
template <typename T>
T ReadBack(const char* text) {
  // Reading a float through strtod and then narrowing could round twice, so each type has its own
  // reader.
  if constexpr (sizeof(T) == sizeof(float))
    return std::strtof(text, nullptr);
  else
    return std::strtod(text, nullptr);
}

template <typename T>
std::string ShortestOf(T value) {
  char text[64];
  for (int digits = 1; digits <= std::numeric_limits<T>::max_digits10; ++digits) {
    std::snprintf(text, sizeof text, "%.*g", digits, static_cast<double>(value));
    // 0.1f stops at one digit; NaN equals nothing, so it runs through all the digit counts and
    // keeps the last text.
    if (ReadBack<T>(text) == value) break;
  }
  return text;
}
#endif

}  // namespace

std::string NumberText::Shortest(float value) { return ShortestOf(value); }

std::string NumberText::Shortest(double value) { return ShortestOf(value); }

double NumberText::Parse(std::string_view text, double fallback) {
#if defined(__cpp_lib_to_chars)
  double value = fallback;
  // On failure from_chars leaves value untouched, so the fallback is returned without looking at
  // the error code.
  std::from_chars(text.data(), text.data() + text.size(), value);
  return value;
#else
  // strtod needs a terminating null, which a string_view doesn't promise.
  const std::string copy(text);
  char* end = nullptr;
  const double value = std::strtod(copy.c_str(), &end);
  return end == copy.c_str() ? fallback : value;
#endif
}

}  // namespace engine
