/*
 * Checks how build data is read and written: ad identifiers parsed from a JSON file, an XML
 * document saved to disk, and the services a launch makes from an assets folder. BuildIds gets its
 * folder through a static setter and opens the file on each request, so the fixture points it at a
 * temporary folder and tests rewrite the file between calls. Bad or missing input ends in an empty
 * id, a false result or a logged warning rather than an exception.
 */
#include "services/BuildIds.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/Engine.h"
#include "engine/base/Log.h"
#include "engine/platform/XmlWriter.h"
#include "engine/platform/ads/AdMediation.h"
#include "services/BuildHelper.h"
#include "services/ConnectivitySettings.h"
#include "services/LaunchServices.h"
#include "services/MyIds.h"
#include "tests/game/data/DataTestFiles.h"

namespace {

using ::testing::ElementsAre;

class BuildIdsTest : public ::testing::Test {
 protected:
  void SetUp() override { BuildIds::SetStreamingAssetsFolder(folder.path()); }
  void WriteIds(const std::string& text) const { folder.Write(BuildIds::kIdsFileName, text); }

  datatest::TempFolder folder;
  engine::LogCapture capture;
};

TEST_F(BuildIdsTest, TheIdIsReadAgainOnEveryCallAndTheWholeFileIsLogged) {
  const std::string only = "{\n  \"ironsourceAndroidId\": \"abc-1\"\n}\n";
  WriteIds(only);
  EXPECT_EQ(BuildIds::GetIronsourceId(), "abc-1");
  // The whole text is one log entry, line breaks included.
  EXPECT_THAT(capture.Lines(), ElementsAre("CHECKING STRING: " + only));
  WriteIds(R"({"ironsourceAndroidId": "abc-2", "somethingElse": [1, 2]})");
  EXPECT_EQ(BuildIds::GetIronsourceId(), "abc-2") << "nothing is cached; unknown members are ignored";
}

TEST_F(BuildIdsTest, AFileWithoutTheIdGivesAnEmptyOne) {
  struct Case {
    const char* name;
    const char* text;  // null: no file
  };
  const Case cases[] = {
      {"member left out", R"({"ironsourceIosId": "ios"})"},
      {"member not a text", R"({"ironsourceAndroidId": 7})"},
      {"not an object", R"(["ironsourceAndroidId"])"},
      {"not JSON", "ironsourceAndroidId"},
      {"no file", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Clears the previous row's file, so that the row with null text finds none; removing a file
    // that isn't there is no error.
    std::filesystem::remove(folder.path() / BuildIds::kIdsFileName);
    if (c.text) WriteIds(c.text);
    capture.Clear();
    EXPECT_EQ(BuildIds::GetIronsourceId(), "");
    // The line is logged even when there is no file, with nothing after the prefix.
    EXPECT_TRUE(capture.Contains(std::string("CHECKING STRING: ") + (c.text ? c.text : "")));
  }
}

TEST(MyIdsTest, EveryMemberIsReadByItsName) {
  const MyIds ids = MyIds::FromJsonText(R"({"ironsourceAndroidId": "a", "ironsourceIosId": "b",
      "adMobAndroidId": "c", "adMobIosId": "d", "usageDesriptionForNSLocationUsage": "e",
      "doIUseNonExemptEncryption": true})");
  // Each member holds a different letter, so joining them in order exposes any two that were
  // swapped.
  EXPECT_EQ(ids.ironsourceAndroidId + ids.ironsourceIosId + ids.adMobAndroidId + ids.adMobIosId +
                ids.usageDesriptionForNSLocationUsage,
            "abcde");
  EXPECT_TRUE(ids.doIUseNonExemptEncryption);
  EXPECT_FALSE(MyIds::FromJsonText("{}").doIUseNonExemptEncryption);
}

// The number of files this process holds open.
int OpenFiles() {
  // Reading the folder itself holds a descriptor open, which is counted too; it adds the same to
  // both counts that a test compares.
  int count = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) ++count;
  return count;
}

TEST_F(BuildIdsTest, SaveXmlWritesUtf8AndAFailureReachesTheCallerWithTheFileClosed) {
  engine::XmlWriter document;
  document.Begin("manifest").Attribute("label", "Zoë").End();
  const auto good = folder.path() / "AndroidManifest.xml";
  ASSERT_TRUE(BuildHelper::SaveXml(document, good));
  std::ifstream in(good);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_THAT(text, ::testing::HasSubstr("encoding=\"UTF-8\""));
  // `ë` is U+00EB, which UTF-8 writes as two bytes: the top two bits of EB go into C3 and the low
  // six into AB.
  EXPECT_THAT(text, ::testing::HasSubstr("Zo\xc3\xab"));

  const int before = OpenFiles();
  // The parent folder doesn't exist, so the file can't be opened; saving reports false and must
  // not create the folder.
  EXPECT_FALSE(BuildHelper::SaveXml(document, folder.path() / "missing folder" / "AndroidManifest.xml"));
  EXPECT_EQ(OpenFiles(), before);
  EXPECT_FALSE(std::filesystem::exists(folder.path() / "missing folder"));
}

// The files the game ships with: the launch's services are made from them.
TEST(ShippedServiceAssetsTest, TheAdServiceTheIdentifiersAndTheProbeLoad) {
  // Uses the source tree's own assets, so an edit that leaves a shipped file unloadable fails
  // here.
  const std::filesystem::path assets = std::filesystem::path(RB_SOURCE_DIR) / "assets";
  engine::LogCapture capture;
  engine::Engine engine;
  LaunchServices services(assets, engine);
  ASSERT_NE(services.ads(), nullptr) << ::testing::PrintToString(capture.Warnings());
  ASSERT_NE(services.mediation(), nullptr);
  EXPECT_EQ(engine.GetSystem<engine::AdMediation>(), services.mediation());
  EXPECT_GT(services.mediation()->settings().rewardedSeconds, 0.0);
  EXPECT_TRUE(capture.Warnings().empty());
  EXPECT_FALSE(BuildIds::GetIronsourceId().empty());

  services.ads()->InitializeAds();
  EXPECT_TRUE(services.mediation()->IsInitialized()) << "the configured app key is accepted";

  std::string error;
  EXPECT_TRUE(ConnectivitySettings::Load(assets / ConnectivitySettings::kFileName, &error)) << error;
}

TEST(ShippedServiceAssetsTest, WithoutAnAdConfigurationTheGameRunsWithoutAds) {
  datatest::TempFolder folder;
  engine::LogCapture capture;
  engine::Engine engine;
  LaunchServices services(folder.path(), engine);
  EXPECT_EQ(services.ads(), nullptr);
  EXPECT_EQ(engine.GetSystem<engine::AdMediation>(), nullptr);
  // An assertion rather than an expectation, because the next line indexes the first warning.
  ASSERT_EQ(capture.Warnings().size(), 1u);
  EXPECT_THAT(capture.Warnings()[0], ::testing::HasSubstr("ADS: no ad service"));
  EXPECT_NE(services.analytics(), nullptr);
}

}  // namespace
