/*
 * Checks XmlWriter by writing a document, saving it and reading it back with pugixml, an
 * independent parser, so that an escaping or encoding mistake can't cancel itself out. Begin opens
 * an element inside the current one and End closes the innermost, with depth() counting those
 * still open. The other tests cover a save that fails, which is reported by a return value and a
 * warning, and wrong call orders or names, which end the process.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <pugixml.hpp>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/base/Log.h"
#include "engine/platform/XmlWriter.h"

namespace {

using engine::XmlWriter;
using ::testing::HasSubstr;

class XmlWriterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // One folder per test: ctest runs the tests side by side.
    folder = std::filesystem::path(RB_TEST_BINARY_DIR) / "xml-writer" /
             ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::filesystem::create_directories(folder);
  }
  void TearDown() override { std::filesystem::remove_all(folder); }
  std::filesystem::path folder;
};

TEST_F(XmlWriterTest, SavedFileReadsBackWithTheSameElementsAttributesAndText) {
  // Holds UTF-8 sequences of two, three and four bytes.
  const std::string player = "Zo\xc3\xab \xe6\x97\xa5\xe6\x9c\xac \xf0\x9f\x8f\x93";  // Zoë 日本 🏓
  // Contains all five characters for which XML predefines an entity.
  const std::string tricky = "a < b & \"c\" > 'd'";
  XmlWriter xml;
  xml.Begin("scores").Attribute("version", 2).Attribute("ratio", 0.1).Attribute("ranked", true);
  // The chain stops without End, so the element stays open and takes the text that follows.
  xml.Begin("score").Attribute("player", player).Attribute("points", -1200LL).Attribute("note", tricky);
  xml.Text(player);
  xml.End();
  xml.Element("comment", tricky);
  xml.Begin("empty").Attribute("version", 3).Attribute("version", "4").End();  // set twice: one attribute
  xml.End();
  EXPECT_EQ(xml.depth(), 0);

  const std::string path = (folder / "scores.xml").string();
  ASSERT_TRUE(xml.Save(path));

  std::ifstream in(path, std::ios::binary);
  std::stringstream raw;
  raw << in.rdbuf();
  EXPECT_THAT(raw.str(), ::testing::StartsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));
  EXPECT_THAT(raw.str(), HasSubstr(player)) << "written as UTF-8, not as character references";
  EXPECT_EQ(raw.str(), xml.ToString());

  pugi::xml_document doc;
  ASSERT_TRUE(doc.load_file(path.c_str()));
  const pugi::xml_node root = doc.document_element();
  EXPECT_STREQ(root.name(), "scores");
  EXPECT_STREQ(root.attribute("version").value(), "2");
  EXPECT_STREQ(root.attribute("ratio").value(), "0.1");
  EXPECT_STREQ(root.attribute("ranked").value(), "true");

  const pugi::xml_node score = root.child("score");
  EXPECT_EQ(score.attribute("player").value(), player);
  EXPECT_STREQ(score.attribute("points").value(), "-1200");
  EXPECT_EQ(score.attribute("note").value(), tricky);
  EXPECT_EQ(std::string(score.text().get()), player);
  EXPECT_EQ(std::string(root.child("comment").text().get()), tricky);

  const pugi::xml_node empty = root.child("empty");
  EXPECT_STREQ(empty.attribute("version").value(), "4");
  // Looking an attribute up by name finds the first match, so a leftover duplicate would only show
  // as a next attribute.
  EXPECT_FALSE(empty.attribute("version").next_attribute());
  EXPECT_FALSE(empty.first_child());

  std::vector<std::string> order;
  for (const pugi::xml_node child : root.children()) order.emplace_back(child.name());
  EXPECT_EQ(order, (std::vector<std::string>{"score", "comment", "empty"}));
}

TEST_F(XmlWriterTest, AFailedSaveWarnsNamingTheFile) {
  XmlWriter xml;
  xml.Element("settings", "x");
  // The parent folder is never created, so the file can't be opened; Save is expected to fail
  // rather than create it.
  const std::string path = (folder / "no such folder" / "settings.xml").string();
  engine::LogCapture log;
  EXPECT_FALSE(xml.Save(path));
  ASSERT_EQ(log.Warnings().size(), 1u);
  EXPECT_THAT(log.Warnings()[0], ::testing::StartsWith("XML:"));
  EXPECT_THAT(log.Warnings()[0], HasSubstr(path));
}

TEST_F(XmlWriterTest, MisuseIsAProgrammerError) {
  // EXPECT_DEATH runs each statement in a child process and matches what it prints to stderr, so
  // the test itself survives. Element closes what it opens, which makes the Begin after it a
  // second root.
  EXPECT_DEATH(XmlWriter().Element("a", "").Begin("b"), "one root");
  EXPECT_DEATH(XmlWriter().Begin("two words"), "invalid element name");
  EXPECT_DEATH(XmlWriter().Begin("a").Attribute("1st", "x"), "invalid attribute name");
  EXPECT_DEATH(XmlWriter().Text("loose"), "outside any element");
  EXPECT_DEATH(XmlWriter().End(), "without an open element");
}

}  // namespace
