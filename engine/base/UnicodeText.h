// Text as a player reads it, beyond ASCII (through ICU): titles told apart ignoring case with
// Unicode's full case folding ("CAFÉ DÉJÀ VU ♪" is "Café Déjà Vu ♪"), titles that only look
// alike (a trailing or no-break space, full-width letters, another case) found out, the columns
// a text takes on a terminal, and a file name in plain letters made from any text.
#pragma once

#include <string>
#include <string_view>

namespace engine {

class UnicodeText {
 public:
  UnicodeText() = delete;

  // Unicode's full case folding of UTF-8 text (invalid bytes become U+FFFD).
  static std::string Folded(std::string_view text);
  static bool SameIgnoringCase(std::string_view a, std::string_view b);
  // What two titles that look alike share: compatibility-normalised and case-folded (NFKC_Casefold),
  // every run of white space (the no-break space among them) one space, none at either end.
  static std::string LookAlikeKey(std::string_view text);
  // The columns the text takes in a terminal: 2 for wide and full-width characters, 0 for
  // combining marks and format characters, 1 for the rest.
  static int DisplayWidth(std::string_view text);
  // The text in Latin letters and digits, lowercased, every other run of characters one '-'
  // ("Café Déjà Vu ♪" -> "cafe-deja-vu", "東京" -> "dong-jing"); empty when nothing is left.
  static std::string AsciiName(std::string_view text);
};

}  // namespace engine
