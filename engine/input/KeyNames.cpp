/*
 * Maps keys to names and back in three steps: letters and digits through their character codes,
 * function keys by arithmetic from F1, and the rest through one table used in both directions.
 */
#include "engine/input/KeyNames.h"

#include <array>
#include <cctype>
#include <utility>

namespace engine {

namespace {

// The count must match the entries: a larger one would add blank pairs, and an empty name would
// then be read as Key::None.
constexpr std::array<std::pair<Key, std::string_view>, 19> kNamed = {{
    {Key::Backspace, "Backspace"}, {Key::Tab, "Tab"},         {Key::Enter, "Enter"},       {Key::Escape, "Escape"},
    {Key::Space, "Space"},         {Key::Left, "Left"},       {Key::Right, "Right"},       {Key::Up, "Up"},
    {Key::Down, "Down"},           {Key::PadA, "PadA"},       {Key::PadB, "PadB"},         {Key::PadX, "PadX"},
    {Key::PadY, "PadY"},           {Key::PadBack, "PadBack"}, {Key::PadStart, "PadStart"}, {Key::PadUp, "PadUp"},
    {Key::PadDown, "PadDown"},     {Key::PadLeft, "PadLeft"}, {Key::PadRight, "PadRight"},
}};

bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

}  // namespace

std::optional<Key> KeyNames::FromName(std::string_view name) {
  if (name.size() == 1) {
    // Letter and digit keys have their ASCII codes as values, so "p" becomes 'P', 80, and is cast
    // directly.
    const char c = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
    if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return static_cast<Key>(c);
  }
  // A lone "F" was taken as the letter above. Names of two or three characters starting with F end
  // here, so the table cannot hold one.
  if ((name.size() == 2 || name.size() == 3) && (name[0] == 'F' || name[0] == 'f')) {
    int n = 0;
    for (std::size_t i = 1; i < name.size(); ++i) {
      if (!std::isdigit(static_cast<unsigned char>(name[i]))) return std::nullopt;
      n = 10 * n + (name[i] - '0');
    }
    // "F12" reads as 10 * 1 + 2 = 12 and gives F1 + 11; "F0" and "F13" name no key.
    if (n >= 1 && n <= 12) return static_cast<Key>(static_cast<int>(Key::F1) + n - 1);
    return std::nullopt;
  }
  for (const auto& [key, keyName] : kNamed)
    if (SameName(name, keyName)) return key;
  return std::nullopt;
}

std::string KeyNames::Name(Key key) {
  const int code = static_cast<int>(key);
  if ((code >= 'A' && code <= 'Z') || (code >= '0' && code <= '9')) return std::string(1, static_cast<char>(code));
  // Relies on F1 to F12 being consecutive in the enum.
  if (code >= static_cast<int>(Key::F1) && code <= static_cast<int>(Key::F12)) {
    std::string name(1, 'F');
    name += std::to_string(code - static_cast<int>(Key::F1) + 1);
    return name;
  }
  for (const auto& [named, keyName] : kNamed)
    if (named == key) return std::string(keyName);
  return "";
}

}  // namespace engine
