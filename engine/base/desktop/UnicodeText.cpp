/*
 * Turns UTF-8 into ICU's UTF-16 strings, works on whole code points there and turns the result
 * back into UTF-8. SameIgnoringCase compares the output of Folded, and LookAlikeKey falls back on
 * Folded when ICU's normaliser can't be had. Only AsciiName keeps state between calls: one
 * transliterator for the process, behind a mutex.
 */
#include "engine/base/UnicodeText.h"

#include <unicode/normalizer2.h>
#include <unicode/translit.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <memory>
#include <mutex>

namespace engine {
namespace {

icu::UnicodeString FromUtf8(std::string_view text) {
  return icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
}

std::string ToUtf8(const icu::UnicodeString& text) {
  std::string out;
  text.toUTF8String(out);
  return out;
}

// White space runs become one space, with none at either end.
icu::UnicodeString OneSpaced(const icu::UnicodeString& text) {
  icu::UnicodeString out;
  bool gap = false;
  for (int32_t i = 0; i < text.length();) {
    const UChar32 c = text.char32At(i);
    // A character outside the basic plane takes two UTF-16 units; stepping by one would read its
    // second half as a character of its own.
    i += U16_LENGTH(c);
    if (u_isUWhiteSpace(c)) {
      gap = true;
      continue;
    }
    // The space waits until another character follows and is skipped while nothing precedes it, so
    // "  A  B " gives "A B".
    if (gap && !out.isEmpty()) out.append(static_cast<UChar>(' '));
    gap = false;
    out.append(c);
  }
  return out;
}

}  // namespace

std::string UnicodeText::Folded(std::string_view text) { return ToUtf8(FromUtf8(text).foldCase()); }

bool UnicodeText::SameIgnoringCase(std::string_view a, std::string_view b) { return Folded(a) == Folded(b); }

std::string UnicodeText::LookAlikeKey(std::string_view text) {
  UErrorCode status = U_ZERO_ERROR;
  const icu::Normalizer2* nfkcCasefold = icu::Normalizer2::getNFKCCasefoldInstance(status);
  const icu::UnicodeString spaced = OneSpaced(FromUtf8(text));
  if (U_FAILURE(status)) return Folded(ToUtf8(spaced));
  // Normalising can make spaces of its own (compatibility forms), so the spacing is done again.
  return ToUtf8(OneSpaced(nfkcCasefold->normalize(spaced, status)));
}

int UnicodeText::DisplayWidth(std::string_view text) {
  const icu::UnicodeString unicode = FromUtf8(text);
  int width = 0;
  for (int32_t i = 0; i < unicode.length();) {
    const UChar32 c = unicode.char32At(i);
    i += U16_LENGTH(c);
    const auto category = static_cast<UCharCategory>(u_charType(c));
    // These add no column, so "e" followed by a combining acute accent counts 1.
    if (category == U_NON_SPACING_MARK || category == U_ENCLOSING_MARK || category == U_FORMAT_CHAR) continue;
    const auto eastAsian = static_cast<UEastAsianWidth>(u_getIntPropertyValue(c, UCHAR_EAST_ASIAN_WIDTH));
    width += eastAsian == U_EA_WIDE || eastAsian == U_EA_FULLWIDTH ? 2 : 1;
  }
  return width;
}

std::string UnicodeText::AsciiName(std::string_view text) {
  // ICU's transliterators are costly to make and not to be shared between threads unguarded.
  static std::mutex mutex;
  static std::unique_ptr<icu::Transliterator> toLatin;
  icu::UnicodeString latin = FromUtf8(text);
  {
    std::lock_guard lock(mutex);
    if (!toLatin) {
      UErrorCode status = U_ZERO_ERROR;
      toLatin.reset(icu::Transliterator::createInstance("Any-Latin; Latin-ASCII; Lower", UTRANS_FORWARD, status));
      // A failed creation leaves the pointer empty: this text goes on untransliterated, and the
      // next call tries again.
      if (U_FAILURE(status)) toLatin.reset();
    }
    if (toLatin) toLatin->transliterate(latin);
  }
  std::string name;
  bool gap = false;
  for (const char c : ToUtf8(latin)) {
    const bool kept = (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
    // Capitals can still be here when no transliterator ran, so the loop lowers them itself.
    const bool upper = c >= 'A' && c <= 'Z';
    if (kept || upper) {
      if (gap && !name.empty()) name += '-';
      name += upper ? static_cast<char>(c - 'A' + 'a') : c;
      gap = false;
    } else {
      // Each byte of a leftover non-ASCII character lands here too, but a whole run only sets the
      // flag and so yields one '-'.
      gap = true;
    }
  }
  return name;
}

}  // namespace engine
