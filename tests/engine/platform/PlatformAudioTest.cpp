// Sounds through the platform's audio device (SDL's dummy driver, as in
// headless runs): sources follow the mixer's parameters while they play,
// one-shots overlap at their scale, clips know their length.

#include <gtest/gtest.h>

#include <SDL_mixer.h>
#include <unistd.h>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <cmath>
#include <filesystem>
#include <fstream>

#include "engine/assets/AssetDatabase.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioRegistration.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"  // complete before Archive.h reads object references
#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "support/EngineFixture.h"

namespace {

namespace fs = std::filesystem;

// A content folder with a half-second 16-bit mono tone and its clip file.
class SoundFolder {
 public:
  // The process id in the folder name keeps test processes that run at the same time out of each
  // other's files.
  SoundFolder() {
    root = (fs::temp_directory_path() / ("hf_audio_" + std::to_string(::getpid()))).string();
    fs::create_directories(fs::path(root) / "audio");
    // Half a second at 44100 samples a second is 22050 samples, the length the tests expect back
    // from the clip.
    const int rate = 44100, samples = rate / 2;
    std::vector<int16_t> pcm(samples);
    for (int i = 0; i < samples; ++i) pcm[i] = static_cast<int16_t>(8000 * std::sin(i * 0.06));
    std::ofstream f(fs::path(root) / "audio" / "tone.wav", std::ios::binary);
    auto u32 = [&](uint32_t v) { f.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { f.write(reinterpret_cast<const char*>(&v), 2); };
    // 22050 samples of two bytes make 44100 bytes. The RIFF size counts what follows its own eight
    // bytes, so it is 36 + 44100 = 44136; the byte rate is 44100 * 2 = 88200.
    const uint32_t bytes = samples * 2;
    f.write("RIFF", 4), u32(36 + bytes), f.write("WAVEfmt ", 8), u32(16), u16(1), u16(1), u32(rate), u32(rate * 2),
        u16(2), u16(16), f.write("data", 4), u32(bytes);
    f.write(reinterpret_cast<const char*>(pcm.data()), bytes);
    std::ofstream(fs::path(root) / "audio" / "tone.json") << R"({"$type": "AudioClip", "file": "audio/tone.wav"})";
  }
  ~SoundFolder() {
    // With an error code, remove_all reports a failure instead of throwing out of the destructor.
    std::error_code ec;
    fs::remove_all(root, ec);
  }
  std::string root;
};

// Music and Effects both hang below Master. The tests take their expected level from GroupGain
// instead of repeating these decibel values, so the levels here can change without touching them.
std::shared_ptr<engine::AudioMixer> GameMixer() {
  auto m = std::make_shared<engine::AudioMixer>();
  EXPECT_TRUE(m->Build({{"Master", -6, "", -1}, {"Music", -4, "Master", -1}, {"Effects", 0, "Master", -1}},
                       {{"Music Volume", "Music", -1, std::nullopt}, {"Effects Volume", "Effects", -1, std::nullopt}}));
  return m;
}

class PlatformAudioTest : public test::EngineFixture {
 protected:
  // The order matters: the asset types and content roots are set before the clip is loaded, and
  // the platform is up before any source can play. An ASSERT that fails here leaves the later
  // members null.
  void SetUp() override {
    engine::RegisterAudioTypes();
    db.SetRoots({sounds.root});
    engine::PlatformOptions options;
    options.headless = true;
    options.width = 64;
    options.height = 64;
    std::string error;
    ASSERT_TRUE(platform.Init(options, error)) << error;
    open = engine::AudioDevice::IsOpen();
    ASSERT_TRUE(open) << "the headless platform opens the dummy audio device";
    clip = db.Load<engine::AudioClip>("audio/tone.json");
    ASSERT_NE(clip, nullptr);
    mixer = GameMixer();
    // Both sources sit on one object, so destroying or deactivating that object reaches both of
    // them.
    auto* go = engine::GameObject::Create("Audio");
    music = go->AddComponent<engine::AudioSource>();
    music->SetMixer(mixer, "Music");
    music->SetClip(clip);
    music->SetLoop(true);
    effects = go->AddComponent<engine::AudioSource>();
    effects->SetMixer(mixer, "Effects");
    effects->SetVolume(0.5f);
  }
  void TearDown() override {
    // The sources go while the audio device is still open; music is null if SetUp stopped before
    // making it.
    if (music) engine.DestroyImmediate(music->GetGameObject());
    platform.Shutdown();
  }

  // Declared first, so it is destroyed last: the files stay on disk until the clip and the
  // database are gone.
  SoundFolder sounds;
  engine::Platform platform;
  engine::AssetDatabase db;
  bool open = false;
  std::shared_ptr<engine::AudioClip> clip;
  std::shared_ptr<engine::AudioMixer> mixer;
  engine::AudioSource* music = nullptr;
  engine::AudioSource* effects = nullptr;
};

TEST_F(PlatformAudioTest, SoundsFollowTheMixerWhileTheyPlay) {
  EXPECT_NEAR(clip->Length(), 0.5f, 1e-3f);
  music->Play();
  ASSERT_TRUE(music->IsPlaying());
  const float authored = mixer->GroupGain(mixer->GroupIndex("Music"));
  ASSERT_EQ(music->PlayingVolumes().size(), 1u);
  // SDL_mixer holds a volume as a whole number from 0 to 128, so a level read back can be off by
  // up to one step of 1/128.
  EXPECT_NEAR(music->PlayingVolumes()[0], authored, 1.0f / 128);

  mixer->SetFloat("Music Volume", -80);
  // A changed parameter reaches a sound that is already playing when the engine steps, so a frame
  // has to run before the volume is read.
  Step(1);
  ASSERT_EQ(music->PlayingVolumes().size(), 1u);
  // -80 dB is a gain of 0.0001, far below one volume step of 1/128, so an exact zero can be
  // expected.
  EXPECT_EQ(music->PlayingVolumes()[0], 0.0f) << "muted from the next frame";
  EXPECT_TRUE(music->IsPlaying()) << "muted, not stopped";
  mixer->ClearFloat("Music Volume");
  Step(1);
  EXPECT_NEAR(music->PlayingVolumes()[0], authored, 1.0f / 128);

  music->Stop();
  EXPECT_FALSE(music->IsPlaying());
}

TEST_F(PlatformAudioTest, OneShotsOverlapAtTheirScaleAndStopWithTheSource) {
  for (int i = 0; i < 10; ++i) effects->PlayOneShot(clip.get(), 0.5f / 10);
  EXPECT_EQ(effects->OneShotsPlaying(), 10);
  EXPECT_FALSE(effects->IsPlaying()) << "one-shots are not the source's clip";
  // The source's volume, the one-shot's scale and the group's gain multiply: 0.5 * 0.05 = 0.025
  // before the group, about three of the 128 volume steps.
  const float each = 0.5f * (0.5f / 10) * mixer->GroupGain(mixer->GroupIndex("Effects"));
  for (float v : effects->PlayingVolumes()) EXPECT_NEAR(v, each, 1.0f / 128);
  // Stop must end all ten one-shots, or the count of 1 after the next cue would come out as 11.
  effects->Stop();
  // A cue played from a clip handle that the caller drops at once keeps sounding.
  effects->PlayOneShot(engine::AudioClip::FromFile("audio/tone.wav").get());
  EXPECT_EQ(effects->OneShotsPlaying(), 1);
  // Both temporary handles live until the comparison is done, so this shows that one file gives
  // one shared clip object.
  EXPECT_EQ(engine::AudioClip::FromFile("audio/tone.wav"), engine::AudioClip::FromFile("audio/tone.wav"));
  effects->GetGameObject()->SetActive(false);
  EXPECT_EQ(effects->OneShotsPlaying(), 0) << "a disabled source falls silent";
}

TEST_F(PlatformAudioTest, AReleasedClipFallsSilentAndDecodesAgainWhenPlayed) {
  music->Play();
  ASSERT_TRUE(clip->IsDecoded());
  // The mono file is converted to the device's format when decoded: 22050 samples for each of two
  // channels at two bytes make 88200 bytes.
  Mix_Chunk* chunk = clip->Chunk();
  ASSERT_NE(chunk, nullptr);
  // The half-second mono tone, as 16-bit stereo.
  EXPECT_EQ(chunk->alen, 44100u / 2 * 2 * 2);
#if defined(__GLIBC__)
  // Only the sound is kept, not the larger buffer its conversion worked in.
  EXPECT_LT(malloc_usable_size(chunk->abuf), chunk->alen + 4096);
#endif
  // Now the same clip sounds in two ways, as the looping clip of one source and as a one-shot of
  // the other, and Release has to silence both.
  effects->PlayOneShot(clip.get());
  clip->Release();
  EXPECT_FALSE(clip->IsDecoded());
  EXPECT_FALSE(music->IsPlaying()) << "nothing plays freed samples";
  EXPECT_EQ(effects->OneShotsPlaying(), 0);
  EXPECT_NEAR(clip->Length(), 0.5f, 1e-3f) << "the length is still known";
  clip->Release();  // twice is harmless
  // Nothing reloads the clip by hand: Play itself has to bring the samples back.
  music->Play();
  EXPECT_TRUE(music->IsPlaying());
  EXPECT_TRUE(clip->IsDecoded());
}

TEST(PlatformAudioClipTest, AClipKnowsItsLengthWithoutADeviceAndReportsAMissingFile) {
  SoundFolder sounds;
  // Only an engine is made, no platform, so no audio device is opened and the length has to be
  // found without one.
  engine::Engine engine;
  engine::RegisterAudioTypes();
  engine::AssetDatabase db;
  db.SetRoots({sounds.root});
  // A precondition as well as a check: the fixture's tests in the same process must have closed
  // the device in their TearDown.
  ASSERT_FALSE(engine::AudioDevice::IsOpen());
  auto clip = engine::AudioClip::FromFile("audio/tone.wav");
  ASSERT_NE(clip, nullptr);
  EXPECT_NEAR(clip->Length(), 0.5f, 1e-3f);

  engine::LoadReport report;
  auto broken = std::make_shared<engine::AudioClip>();
  // Parsed in place, since the folder has no such JSON file; the missing sound must end up as a
  // line in the report that names it.
  db.LoadFields(*broken, engine::Json::parse(R"({"file": "audio/missing.ogg"})"), "audio/missing.json", report);
  EXPECT_TRUE(report.Contains("\"audio/missing.ogg\" is not in the content folders"));
}

}  // namespace
