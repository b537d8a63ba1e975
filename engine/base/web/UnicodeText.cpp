// The browser build has no ICU: ASCII's case and white space only, one column a code point.
#include "engine/base/UnicodeText.h"

#include <cctype>

namespace engine {
namespace {

std::string Lower(std::string_view text) {
  std::string out(text);
  // tolower is undefined for negative values, which bytes above 0x7F can be as plain char, hence
  // the cast.
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

}  // namespace

std::string UnicodeText::Folded(std::string_view text) { return Lower(text); }

bool UnicodeText::SameIgnoringCase(std::string_view a, std::string_view b) { return Lower(a) == Lower(b); }

std::string UnicodeText::LookAlikeKey(std::string_view text) {
  std::string out;
  bool gap = false;
  for (const char c : Lower(text)) {
    if (std::isspace(static_cast<unsigned char>(c))) {
      gap = true;
      continue;
    }
    // Writing the space only before a following character drops white space at both ends.
    if (gap && !out.empty()) out += ' ';
    gap = false;
    out += c;
  }
  return out;
}

int UnicodeText::DisplayWidth(std::string_view text) {
  int width = 0;
  // UTF-8 continuation bytes look like 10xxxxxx and are skipped. "é" is C3 A9: C3 counts 1 and A9
  // counts 0, so the width is 1.
  for (const char c : text) width += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
  return width;
}

std::string UnicodeText::AsciiName(std::string_view text) {
  std::string name;
  bool gap = false;
  // Accented letters aren't transliterated here: both bytes of "é" count as a gap, so "Café 2"
  // becomes "caf-2".
  for (const char c : Lower(text)) {
    if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) {
      if (gap && !name.empty()) name += '-';
      name += c;
      gap = false;
    } else {
      gap = true;
    }
  }
  return name;
}

}  // namespace engine
