/*
 * Pins down how the engine treats titles beyond ASCII, feeding UTF-8 literals straight to its
 * static text functions for case-blind comparison, look-alike keys, terminal width and ASCII
 * names.
 */
#include "engine/base/UnicodeText.h"

#include <gtest/gtest.h>

namespace {

using engine::UnicodeText;

TEST(UnicodeText, TitlesMatchIgnoringCaseBeyondAscii) {
  const struct {
    const char* a;
    const char* b;
    bool same;
  } cases[] = {
      {"CAFÉ DÉJÀ VU ♪", "Café Déjà Vu ♪", true},
      {"STRASSE", "straße", true},  // full folding: ß is ss
      {"ΣΟΦΊΑ", "σοφία", true},
      {"Café", "Cafe", false},      // an accent is a letter of its own
      {"Low Tide", "Low Tide ", false},
  };
  for (const auto& c : cases) EXPECT_EQ(UnicodeText::SameIgnoringCase(c.a, c.b), c.same) << c.a << " / " << c.b;
}

TEST(UnicodeText, LookAlikeTitlesShareAKeyThatOtherTitlesDoNot) {
  // The key drops case, outer spaces, doubled and no-break spaces and full-width forms; a missing
  // inner space or an accent still counts.
  const std::string key = UnicodeText::LookAlikeKey("Low Tide");
  for (const char* alike : {"Low Tide ", " low tide", "Low\u00a0Tide", "Low  Tide",
                            "\uff2c\uff4f\uff57 \uff34\uff49\uff44\uff45", "LOW TIDE"})
    EXPECT_EQ(UnicodeText::LookAlikeKey(alike), key) << alike;
  for (const char* other : {"Low Tides", "Lowtide", "Low Tidé"})
    EXPECT_NE(UnicodeText::LookAlikeKey(other), key) << other;
}

TEST(UnicodeText, DisplayWidthCountsTerminalColumns) {
  EXPECT_EQ(UnicodeText::DisplayWidth("Low Tide"), 8);
  EXPECT_EQ(UnicodeText::DisplayWidth("Café Déjà Vu ♪"), 14);
  EXPECT_EQ(UnicodeText::DisplayWidth("Cafe\u0301"), 4);  // e and a combining accent: one column
  // Two characters of two columns each; the three full-width letters below likewise make 6.
  EXPECT_EQ(UnicodeText::DisplayWidth("東京"), 4);
  EXPECT_EQ(UnicodeText::DisplayWidth("\uff2c\uff4f\uff57"), 6);
}

TEST(UnicodeText, AsciiNamesKeepTheLettersInLatin) {
  EXPECT_EQ(UnicodeText::AsciiName("Café Déjà Vu ♪"), "cafe-deja-vu");
  EXPECT_EQ(UnicodeText::AsciiName("Straße 12"), "strasse-12");
  EXPECT_EQ(UnicodeText::AsciiName("Москва"), "moskva");
  EXPECT_FALSE(UnicodeText::AsciiName("東京").empty());
  // Symbols yield nothing, not even a hyphen, so the name can be empty and a caller must expect
  // that.
  EXPECT_EQ(UnicodeText::AsciiName("♪ ♫"), "");
}

}  // namespace
