// The social-network activations and the analytics client's file: what is
// reported is on disk at once, a line cut short by a crash is skipped and
// does not swallow the next one, the file rotates at its size limit, and a
// failed write waits for the next flush.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/platform/SocialSdk.h"
#include "game/services/AnalyticsClient.h"
#include "game/services/AnalyticsManager.h"
#include "game/services/SocialSdkAnalytics.h"
#include "support/EngineFixture.h"

namespace fs = std::filesystem;

namespace {

// Drives the social SDK's static counters through setup, pump and pause calls, then writes real
// event files in a temporary folder and reads them back through the client's own readers. The
// SDK's state and the shared analytics client outlive a single test, so the tests that use them
// reset them around their work. The file tests have a client of their own instead, in a folder
// named after the running test, so they share nothing on disk with each other.
class SocialSdkAnalyticsTest : public test::EngineFixture {
 protected:
  void SetUp() override { engine::SocialSdk::Reset(); }
  void TearDown() override { engine::SocialSdk::Reset(); }
  SocialSdkAnalytics* Make() { return engine::GameObject::Create("Social")->AddComponent<SocialSdkAnalytics>(); }
};

TEST_F(SocialSdkAnalyticsTest, AFirstStartActivatesOnceTheInitialisationCompletes) {
  SocialSdkAnalytics* social = Make();
  // Setup only starts the initialisation. Its completion is delivered by Pump, so the count must
  // still be 0 until the test pumps by hand.
  social->Setup();
  EXPECT_EQ(engine::SocialSdk::Activations(), 0) << "reported before the SDK was ready";
  engine::SocialSdk::Pump();
  EXPECT_TRUE(engine::SocialSdk::IsInitialized());
  EXPECT_EQ(engine::SocialSdk::Activations(), 1);
  // A second pump shows that the completion, and with it the activation, is delivered once and not
  // on each pump.
  engine::SocialSdk::Pump();
  EXPECT_EQ(engine::SocialSdk::Activations(), 1);

  // Each return from the background reports one more; going there nothing.
  social->OnApplicationPause(true);
  EXPECT_EQ(engine::SocialSdk::Activations(), 1);
  social->OnApplicationPause(false);
  social->OnApplicationPause(true);
  social->OnApplicationPause(false);
  // One activation from the start plus two returns makes 3. The initialisation count stays at 1
  // because a return to a ready SDK does not start it again.
  EXPECT_EQ(engine::SocialSdk::Activations(), 3);
  EXPECT_EQ(engine::SocialSdk::Initializations(), 1);
}

TEST_F(SocialSdkAnalyticsTest, AReturnWhileTheInitialisationIsPendingWaitsForItWithoutASecondOne) {
  SocialSdkAnalytics* social = Make();
  social->Setup();
  social->OnApplicationPause(true);
  social->OnApplicationPause(false);
  EXPECT_EQ(engine::SocialSdk::Activations(), 0);
  engine::SocialSdk::Pump();
  // The start and the return both wait for the same initialisation, so a single pump takes the
  // count from 0 to 2.
  EXPECT_EQ(engine::SocialSdk::Activations(), 2);
  EXPECT_EQ(engine::SocialSdk::Initializations(), 1);
}

TEST_F(SocialSdkAnalyticsTest, ALaterStartInAnInitialisedSdkActivatesAtOnce) {
  engine::SocialSdk::Initialize({});
  engine::SocialSdk::Pump();
  // No pump follows this Setup, so the activation has to be reported inside the call itself.
  Make()->Setup();
  EXPECT_EQ(engine::SocialSdk::Activations(), 1);
  EXPECT_EQ(engine::SocialSdk::Initializations(), 1);
}

class AnalyticsClientTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = fs::temp_directory_path() /
             ("hf-analytics-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    // A run that was killed never reached TearDown, and its leftover events would spoil the record
    // counts.
    fs::remove_all(folder);
    fs::create_directories(folder);
    client.SetOutputFolder(folder.string());
  }
  void TearDown() override { fs::remove_all(folder); }

  // Sets level before hero, yet the expected JSON has hero first: the written order does not
  // follow the order of the Set calls.
  static AnalyticsParameters Level(int index) {
    AnalyticsParameters p;
    p.Set("level", index);
    p.Set("hero", std::string("Maera"));
    return p;
  }
  std::string File() const { return (folder / AnalyticsClient::kFileName).string(); }

  fs::path folder;
  AnalyticsClient client;
};

TEST_F(AnalyticsClientTest, AReportedEventIsAWholeLineOnDiskBeforeAnyFlush) {
  client.ReportEvent("level_start", Level(0));
  client.ReportEvent("level_finish", AnalyticsParameters{});
  // As a killed game leaves it: nothing flushed.
  const auto records = AnalyticsClient::ReadFile(File());
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[0].name, "level_start");
  EXPECT_EQ(records[0].parametersJson, R"({"hero":"Maera","level":0})");
  EXPECT_EQ(records[1].parametersJson, "{}");
  // Events already on disk still sit in the buffer until a flush, so a full buffer does not mean
  // unwritten data. Flush has to empty it without appending the same two lines again.
  EXPECT_EQ(client.Buffered().size(), 2u);
  EXPECT_TRUE(client.Flush());
  EXPECT_TRUE(client.Buffered().empty());
  EXPECT_EQ(AnalyticsClient::ReadFile(File()).size(), 2u) << "a flush must not write events twice";
}

TEST_F(AnalyticsClientTest, ALineCutShortByACrashIsSkippedAndDoesNotSwallowTheNext) {
  client.ReportEvent("level_start", Level(0));
  {
    // Appends half a record with neither closing brace nor newline, the state a process leaves
    // when it dies in mid-write.
    std::ofstream cut(File(), std::ios::app | std::ios::binary);
    cut << R"({"event":"level_finish","param)";
  }
  EXPECT_EQ(AnalyticsClient::ReadFile(File()).size(), 1u);
  // This record has to begin on a line of its own. Appended straight after the cut text it would
  // become part of that broken line, and the reader would skip both.
  client.ReportEvent("level_start", Level(1));
  const auto records = AnalyticsClient::ReadFile(File());
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[1].parametersJson, R"({"hero":"Maera","level":1})");
  EXPECT_TRUE(AnalyticsClient::ReadFile((folder / "missing.jsonl").string()).empty());
}

TEST_F(AnalyticsClientTest, TheFileRotatesAtItsSizeLimitKeepingEveryEventReadable) {
  // The levels stay at one digit, so each line is as long as the measured one. At most three fit
  // within the limit, and five events therefore force a rotation.
  const size_t line = AnalyticsClient::Line("level_start", Level(0)).size();
  client.SetSizeLimit(line * 3);
  for (int i = 0; i < 5; ++i) client.ReportEvent("level_start", Level(i % 10));
  EXPECT_LE(fs::file_size(File()), line * 3);
  ASSERT_TRUE(fs::exists(folder / AnalyticsClient::kRotatedFileName));
  const auto all = AnalyticsClient::ReadFolder(folder.string());
  ASSERT_EQ(all.size(), 5u);
  // Level i is expected at index i, so ReadFolder must return the rotated file's older events
  // before those of the current file.
  for (int i = 0; i < 5; ++i) {
    EXPECT_NE(all[i].parametersJson.find("\"level\":" + std::to_string(i)), std::string::npos) << i;
  }
}

TEST_F(AnalyticsClientTest, AFailedWriteWaitsForTheNextFlushInOrder) {
  // This folder does not exist yet, so the writes fail and both events stay in the buffer.
  client.SetOutputFolder((folder / "not-yet").string());
  client.ReportEvent("level_start", Level(0));
  client.ReportEvent("level_start", Level(1));
  EXPECT_FALSE(client.Flush());
  EXPECT_EQ(client.Buffered().size(), 2u);
  fs::create_directories(folder / "not-yet");
  // The folder now exists, but two older events are still waiting. The new one must not overtake
  // them: the file has to read 0, 1, 2.
  client.ReportEvent("level_start", Level(2));
  EXPECT_TRUE(client.Flush());
  const auto records = AnalyticsClient::ReadFile((folder / "not-yet" / AnalyticsClient::kFileName).string());
  ASSERT_EQ(records.size(), 3u);
  EXPECT_NE(records[0].parametersJson.find("\"level\":0"), std::string::npos);
  EXPECT_NE(records[2].parametersJson.find("\"level\":2"), std::string::npos);
}

TEST(AnalyticsManagerTest, AnEmptyParameterMapIsPassedOnEmpty) {
  AnalyticsClient::Shared().Reset();
  AnalyticsManager::ReportEvent("level_start", AnalyticsParameters{});
  ASSERT_EQ(AnalyticsClient::Shared().Buffered().size(), 1u);
  // The event must arrive even though its map is empty, neither dropped nor filled with extra
  // parameters.
  EXPECT_TRUE(AnalyticsClient::Shared().Buffered()[0].parameters.Empty());
  AnalyticsClient::Shared().Reset();
}

}  // namespace
