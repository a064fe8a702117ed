// The audio and haptics services as the game makes them from their content
// templates, sounding through the platform's dummy audio device as in a
// headless run: the switches act on the mixer's groups, a frame's enemy hits
// sound as one volley, the damage-taken cue never overlaps itself, only the
// music that plays stays decoded, and the haptics switch keeps every strength
// from the device.

#include <gtest/gtest.h>

#include <SDL.h>

#include <filesystem>
#include <cmath>

#include "engine/assets/AssetDatabase.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioRegistration.h"
#include "engine/core/Engine.h"
#include "engine/platform/Platform.h"
#include "game/config/ConfigRegistration.h"
#include "game/foundation/FoundationRegistration.h"
#include "game/services/AudioManager.h"
#include "game/services/HitSoundManager.h"
#include "game/services/ServicesRegistration.h"
#include "game/services/VibrationManager.h"
#include "support/EngineFixture.h"

namespace {

std::string GeneratedContentDir() {
  char* base = SDL_GetBasePath();
  std::string dir = base ? base : "";
  SDL_free(base);
  return (std::filesystem::path(dir) / ".." / "content").lexically_normal().string();
}

class AudioServicesTest : public test::EngineFixture {
 protected:
  void SetUp() override {
    engine::RegisterAudioTypes();
    RegisterFoundationTypes();
    RegisterConfigTypes();
    RegisterServicesTypes();
    assets.SetRoots({test::ContentDir(), GeneratedContentDir()});
    if (!assets.Exists("audio/sfx/hit_1.wav")) GTEST_SKIP() << "the build's sounds are not made (content_generated)";
    engine::PlatformOptions options;
    options.headless = true;
    options.width = 64;
    options.height = 64;
    std::string error;
    ASSERT_TRUE(platform.Init(options, error)) << error;
    ASSERT_TRUE(engine::AudioDevice::IsOpen());
    audio = Make<AudioManager>("templates/services/AudioManager.json");
    haptics = Make<VibrationManager>("templates/services/VibrationManager.json");
    ASSERT_NE(audio, nullptr);
    ASSERT_NE(haptics, nullptr);
  }
  void TearDown() override {
    if (audio) {
      audio->SetIsMusicOn(true);
      audio->SetIsEffectsOn(true);
    }
    platform.Shutdown();
  }

  template <class T>
  T* Make(const std::string& path) {
    engine::LoadReport report;
    auto tpl = assets.Load<engine::Template>(path, report);
    EXPECT_FALSE(report.HasErrors()) << (report.Issues().empty() ? "" : report.Issues().front().ToString());
    return tpl ? engine.Instantiate(tpl->Root())->GetComponent<T>() : nullptr;
  }

  engine::Platform platform;
  engine::AssetDatabase assets;
  AudioManager* audio = nullptr;
  VibrationManager* haptics = nullptr;
};

TEST_F(AudioServicesTest, SwitchesSilenceTheirGroupAndSayItOnce) {
  std::vector<bool> heard;
  audio->MusicStateChanged.Add([&](bool on) { heard.push_back(on); });
  float db = 0;
  audio->SetIsMusicOn(false);
  audio->SetIsMusicOn(false);
  ASSERT_TRUE(audio->Mixer()->GetFloat(AudioManager::kMusicVolume, db));
  EXPECT_FLOAT_EQ(db, -80.0f);
  audio->SetIsMusicOn(true);
  EXPECT_EQ(heard, (std::vector<bool>{false, true}));
  // Back on, the parameter is released to the group's authored level.
  float authored = 0;
  audio->Mixer()->ClearFloat(AudioManager::kMusicVolume);
  audio->Mixer()->GetFloat(AudioManager::kMusicVolume, authored);
  ASSERT_TRUE(audio->Mixer()->GetFloat(AudioManager::kMusicVolume, db));
  EXPECT_FLOAT_EQ(db, authored);
  // The effects switch mutes what the hit volley plays.
  audio->SetIsEffectsOn(false);
  ASSERT_TRUE(audio->Mixer()->GetFloat(AudioManager::kEffectsVolume, db));
  EXPECT_FLOAT_EQ(db, -80.0f);
}

TEST_F(AudioServicesTest, AFramesHitsSoundAsOneVolleyAsLoudAsOneHit) {
  auto* hits = engine::GameObject::Create("HitSound")->AddComponent<HitSoundManager>();
  hits->Init(audio);
  engine::AudioSource* weapons = audio->WeaponSource();
  const float volume = weapons->GetVolume();
  // Sounds play in real time (the dummy device's clock), so an earlier one
  // may still be sounding: voices are told apart by their volume, which the
  // mixer keeps in steps of 1/128.
  auto voicesAt = [&](float level) {
    size_t n = 0;
    for (float v : weapons->PlayingVolumes()) n += std::fabs(v - level) <= 1.0f / 128;
    return n;
  };
  hits->EnemyHit();
  Step();
  ASSERT_EQ(weapons->PlayingVolumes().size(), 1u);
  const float single = weapons->PlayingVolumes().front();
  for (int i = 0; i < 10; ++i) hits->EnemyHit();
  Step();
  // Ten clips at a tenth each: the volley is as loud as the one hit.
  EXPECT_EQ(voicesAt(single / 10), 10u);
  EXPECT_FLOAT_EQ(weapons->GetVolume(), volume);
  EXPECT_EQ(hits->PendingHits(), 0);
  const size_t before = weapons->PlayingVolumes().size();
  Step();
  EXPECT_LE(weapons->PlayingVolumes().size(), before) << "a frame without hits plays none";
}

TEST_F(AudioServicesTest, TheDamageTakenCueNeverOverlapsItself) {
  audio->PlayDamageTaken();
  audio->PlayDamageTaken();
  Step();
  audio->PlayDamageTaken();
  // The hero source plays the cue once; footsteps are its own clip and not started.
  auto* hero = audio->GetGameObject()->GetTransform()->Find("Hero")->GetGameObject()->GetComponent<engine::AudioSource>();
  EXPECT_EQ(hero->OneShotsPlaying(), 1);
  // Once the cue's length has passed in game time, the next one sounds
  // (the first may still be heard: sounds keep real time).
  StepSeconds(0.4f);
  audio->PlayDamageTaken();
  Step();
  EXPECT_EQ(hero->OneShotsPlaying(), 2);
}

TEST_F(AudioServicesTest, OnlyTheMusicThatPlaysStaysDecoded) {
  const AudioConfig* config = audio->Config();
  ASSERT_NE(config, nullptr);
  const AudioConfig::Clip menu = config->MenuMusicClip();
  const AudioConfig::Clip victory = config->VictoryMusicClip();
  const std::vector<AudioConfig::Clip> fights = config->FightMusicsClips();
  ASSERT_TRUE(menu && victory && !fights.empty());
  engine::AudioSource* music = audio->MusicSource();
  audio->PlayMenuMusic();
  Step();
  EXPECT_TRUE(music->IsPlaying());
  EXPECT_TRUE(menu->IsDecoded());
  // An arena's own track takes over: the menu's is freed.
  audio->PlayFightMusic({fights[0]});
  Step(2);
  EXPECT_TRUE(music->IsPlaying());
  EXPECT_TRUE(fights[0]->IsDecoded());
  EXPECT_FALSE(menu->IsDecoded());
  audio->PlayVitoryMusic();
  EXPECT_TRUE(music->IsPlaying());
  EXPECT_TRUE(victory->IsDecoded());
  EXPECT_FALSE(fights[0]->IsDecoded());
  // Back in the menu its track decodes again and plays.
  audio->PlayMenuMusic();
  Step();
  EXPECT_TRUE(music->IsPlaying());
  EXPECT_TRUE(menu->IsDecoded());
  EXPECT_FALSE(victory->IsDecoded());
}

class Recorder : public VibrationManager::State {
 public:
  explicit Recorder(std::vector<int>* log) : State(nullptr), _log(log) {}
  void Vibrate(int index) override { _log->push_back(index); }

 private:
  std::vector<int>* _log;
};

TEST_F(AudioServicesTest, TheHapticsSwitchKeepsEveryStrengthFromTheDevice) {
  std::vector<int> device;
  std::vector<bool> changes;
  haptics->SetState(std::make_unique<Recorder>(&device));
  haptics->EnabledChanged.Add([&](bool on) { changes.push_back(on); });
  haptics->VibrateLow();
  haptics->VibrateMedium();
  haptics->VibrateHigh();
  haptics->SetEnabled(false);
  haptics->SetEnabled(false);
  haptics->VibrateLow();
  haptics->VibrateHigh();
  haptics->SetEnabled(true);
  haptics->VibrateMedium();
  EXPECT_EQ(device, (std::vector<int>{0, 1, 2, 1}));
  EXPECT_EQ(changes, (std::vector<bool>{false, true}));
  ASSERT_TRUE(haptics->Config());
  EXPECT_FLOAT_EQ(haptics->Config()->HapticIntencities()[0], 0.1f);
  EXPECT_EQ(haptics->Config()->GeneralIntencities()[2], 255);
}

}  // namespace
