// The mixer's exposed parameters in decibels: set to -80 to silence a
// group, cleared to bring back its authored level. (Sources playing through
// the mixer on SDL's dummy driver are tested with the platform.)

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"  // complete before Archive.h reads object references
#include "engine/assets/AssetDatabase.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/Log.h"

namespace {

// Builds Master at -6 dB with Music at -4 dB and Effects at 0 dB beneath it, and one exposed
// parameter for each child. Master has none, so the tests can change only the children.
std::shared_ptr<engine::AudioMixer> GameMixer() {
  auto m = std::make_shared<engine::AudioMixer>();
  EXPECT_TRUE(m->Build({{"Master", -6, "", -1}, {"Music", -4, "Master", -1}, {"Effects", 0, "Master", -1}},
                       {{"Music Volume", "Music", -1, std::nullopt}, {"Effects Volume", "Effects", -1, std::nullopt}}));
  return m;
}

TEST(AudioMixerTest, ParametersSetToMinus80SilenceTheirGroupAndClearingRestoresIt) {
  auto mixer = GameMixer();
  const int music = mixer->GroupIndex("Music"), effects = mixer->GroupIndex("Effects");
  // Gains multiply down the tree: -6 dB and -4 dB together act as -10 dB, a gain of about 0.316.
  const float authored = engine::AudioMixer::DecibelsToGain(-6) * engine::AudioMixer::DecibelsToGain(-4);
  EXPECT_NEAR(mixer->GroupGain(music), authored, 1e-5f) << "a group's gain includes its parent's";

  ASSERT_TRUE(mixer->SetFloat("Music Volume", -80));
  // Must be exactly zero, where the plain decibel formula would still leave 0.0001.
  EXPECT_EQ(mixer->GroupGain(music), 0.0f) << "-80 dB is silence";
  float db = 0;
  ASSERT_TRUE(mixer->GetFloat("Music Volume", db));
  EXPECT_EQ(db, -80.0f);
  // Effects adds 0 dB, a gain of 1, so only Master's -6 dB remains.
  EXPECT_NEAR(mixer->GroupGain(effects), engine::AudioMixer::DecibelsToGain(-6), 1e-5f) << "the other group is untouched";

  ASSERT_TRUE(mixer->ClearFloat("Music Volume"));
  ASSERT_TRUE(mixer->GetFloat("Music Volume", db));
  EXPECT_EQ(db, -4.0f) << "back to the authored level";
  EXPECT_NEAR(mixer->GroupGain(music), authored, 1e-5f);

  // A value below the range isn't refused: the call succeeds and -200 is stored as -80.
  EXPECT_TRUE(mixer->SetFloat("Effects Volume", -200));
  ASSERT_TRUE(mixer->GetFloat("Effects Volume", db));
  EXPECT_EQ(db, -80.0f) << "clamped";
  engine::LogCapture log;
  EXPECT_FALSE(mixer->SetFloat("Voice Volume", 0));
  EXPECT_TRUE(log.Contains("no exposed parameter \"Voice Volume\""));
}

TEST(AudioMixerTest, ABrokenMixerFileIsReportedWithItsFields) {
  engine::AssetDatabase db;
  auto mixer = std::make_shared<engine::AudioMixer>();
  engine::LoadReport report;
  // One load must report all four faults: a volume of -100, an unknown parent, the name Music used
  // twice, and an exposed parameter whose group "Musik" doesn't exist.
  db.LoadFields(*mixer, engine::Json::parse(R"({
      "groups": [ {"name": "Music", "volume": -100, "parent": "Nowhere"}, {"name": "Music"} ],
      "exposed": [ {"name": "Music Volume", "group": "Musik"} ] })"),
                "audio/mixer.json", report);
  for (const char* text : {"groups[0].volume", "no group is named \"Nowhere\"", "declared twice",
                           "exposed[0].group"}) {
    EXPECT_TRUE(report.Contains(text)) << text;
  }
}

}  // namespace
