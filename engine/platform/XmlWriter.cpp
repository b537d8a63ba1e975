/*
 * Builds an XML tree in memory with pugixml and turns it into text or a file only when asked. A
 * stack of open nodes decides where new content goes: Begin appends a child to the innermost node
 * and pushes it, End pops it, and Attribute and Text act on the top. Saving does not touch the
 * stack, so it works at any depth and writing can go on afterwards.
 */
#include "engine/platform/XmlWriter.h"

#include <pugixml.hpp>

#include <sstream>
#include <vector>

#include "engine/base/Assert.h"
#include "engine/base/Log.h"

namespace engine {
namespace {

// XML names, with every byte of a multi-byte UTF-8 character accepted as a name character.
bool IsNameStart(unsigned char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == ':' || c >= 0x80;
}

// The first character follows the stricter rule and the rest the wider one: "a-1" passes, "1a" and
// an empty name do not.
bool IsName(std::string_view name) {
  if (name.empty() || !IsNameStart(static_cast<unsigned char>(name[0]))) return false;
  for (char ch : name) {
    const auto c = static_cast<unsigned char>(ch);
    if (!IsNameStart(c) && !(c >= '0' && c <= '9') && c != '-' && c != '.') return false;
  }
  return true;
}

}  // namespace

struct XmlWriter::Impl {
  pugi::xml_document document;
  // Handles into the document, outermost first. The document owns the nodes, so popping a handle
  // removes nothing from it.
  std::vector<pugi::xml_node> open;
  // Stays true after the root is closed, when the stack is empty again; this is how Begin tells a
  // second root from the first.
  bool hasRoot = false;

  pugi::xml_node Innermost(const char* what) const {
    RB_ASSERT(!open.empty(), std::string("XmlWriter: ") + what + " outside any element");
    return open.back();
  }
};

XmlWriter::XmlWriter() : impl_(std::make_unique<Impl>()) {
  // Our own declaration, so the file says its encoding and the saver adds none of its own.
  pugi::xml_node declaration = impl_->document.append_child(pugi::node_declaration);
  declaration.append_attribute("version") = "1.0";
  declaration.append_attribute("encoding") = "UTF-8";
}

// Defaulted here, where Impl is a complete type, because unique_ptr needs that to delete it.
XmlWriter::~XmlWriter() = default;
XmlWriter::XmlWriter(XmlWriter&&) noexcept = default;
XmlWriter& XmlWriter::operator=(XmlWriter&&) noexcept = default;

XmlWriter& XmlWriter::Begin(std::string_view name) {
  const std::string n(name);
  RB_ASSERT(IsName(name), "XmlWriter: invalid element name '" + n + "'");
  pugi::xml_node parent = impl_->document;
  if (impl_->open.empty()) {
    RB_ASSERT(!impl_->hasRoot, "XmlWriter: a document has one root element, '" + n + "' would be a second");
    impl_->hasRoot = true;
  } else {
    parent = impl_->open.back();
  }
  impl_->open.push_back(parent.append_child(n.c_str()));
  return *this;
}

XmlWriter& XmlWriter::End() {
  RB_ASSERT(!impl_->open.empty(), "XmlWriter: End() without an open element");
  impl_->open.pop_back();
  return *this;
}

XmlWriter& XmlWriter::Attribute(std::string_view name, std::string_view value) {
  const std::string n(name);
  RB_ASSERT(IsName(name), "XmlWriter: invalid attribute name '" + n + "'");
  pugi::xml_node element = impl_->Innermost("an attribute");
  pugi::xml_attribute attribute = element.attribute(n.c_str());
  // Appending blindly would give the element two attributes of one name, which is not well-formed
  // XML.
  if (!attribute) attribute = element.append_attribute(n.c_str());
  attribute.set_value(std::string(value).c_str());
  return *this;
}

XmlWriter& XmlWriter::Text(std::string_view text) {
  // Each call adds its own text node after the existing children, so text and child elements may
  // alternate.
  impl_->Innermost("text").append_child(pugi::node_pcdata).set_value(std::string(text).c_str());
  return *this;
}

XmlWriter& XmlWriter::Element(std::string_view name, std::string_view text) { return Begin(name).Text(text).End(); }

int XmlWriter::depth() const { return static_cast<int>(impl_->open.size()); }

std::string XmlWriter::ToString() const {
  std::ostringstream out;
  impl_->document.save(out, "  ", pugi::format_default, pugi::encoding_utf8);
  return out.str();
}

bool XmlWriter::Save(const std::string& path) const {
  if (impl_->document.save_file(path.c_str(), "  ", pugi::format_default, pugi::encoding_utf8)) return true;
  Log::Warning("XML: cannot save " + path);
  return false;
}

}  // namespace engine
