// Builds an XML document element by element and saves it as UTF-8 with an XML declaration
// (exports of charts and scores for other tools). Elements nest like a stack:
//
//   XmlWriter xml;
//   xml.Begin("scores").Attribute("version", 2);
//   xml.Begin("score").Attribute("player", "Zoë").Attribute("points", 1200).End();
//   xml.Element("note", "first try");
//   xml.End();
//   xml.Save(path);
//
// Names come from code, so an invalid element or attribute name, a second root or an End()
// without a Begin() is a programmer error. Text and attribute values are any UTF-8; they are
// escaped on output. Not thread-safe; one writer per thread.
#pragma once

#include <charconv>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

namespace engine {

class XmlWriter {
 public:
  XmlWriter();
  ~XmlWriter();
  XmlWriter(XmlWriter&&) noexcept;
  XmlWriter& operator=(XmlWriter&&) noexcept;
  XmlWriter(const XmlWriter&) = delete;
  XmlWriter& operator=(const XmlWriter&) = delete;

  // Opens an element inside the open one; the first one is the document's root.
  XmlWriter& Begin(std::string_view name);
  // Closes the innermost open element.
  XmlWriter& End();
  // Sets an attribute of the innermost open element (again: replaces its value).
  XmlWriter& Attribute(std::string_view name, std::string_view value);
  // Numbers in their shortest exact form, bools as "true"/"false".
  template <typename T>
    requires(std::is_arithmetic_v<T> && !std::is_same_v<T, char>)
  XmlWriter& Attribute(std::string_view name, T value);
  // Appends character data to the innermost open element.
  XmlWriter& Text(std::string_view text);
  // An element holding only text: Begin(name), Text(text), End().
  XmlWriter& Element(std::string_view name, std::string_view text);

  // Elements still open.
  int depth() const;
  // The document as it would be saved.
  std::string ToString() const;
  // Writes the document (open elements count as closed). On failure: false and a warning.
  bool Save(const std::string& path) const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

template <typename T>
  requires(std::is_arithmetic_v<T> && !std::is_same_v<T, char>)
XmlWriter& XmlWriter::Attribute(std::string_view name, T value) {
  if constexpr (std::is_same_v<T, bool>) {
    return Attribute(name, std::string_view(value ? "true" : "false"));
  } else {
    char text[64];
    const auto written = std::to_chars(text, text + sizeof text, value);
    return Attribute(name, std::string_view(text, static_cast<std::size_t>(written.ptr - text)));
  }
}

}  // namespace engine
