// The player's options: kept in their own record beside the progress (whose
// stored form they never touch), read back at the next launch, damaged
// records falling back to the defaults, and each taking effect at once.

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/GameObject.h"
#include "engine/platform/SaveStore.h"
#include "engine/render/FollowCameraNoise.h"
#include "engine/render/Material.h"
#include "game/progress/SaveStoreSerializer.h"
#include "game/services/PlayerOptions.h"
#include "support/EngineFixture.h"

namespace fs = std::filesystem;

namespace {

// Runs the options against a real store in a temporary folder, where a newly opened store plays
// the part of the next launch, and checks that camera shake and flash strength follow whichever
// options are current. The folder is named after the test and removed before and after it. The
// current options are static, so TearDown clears them for the tests that follow.
class PlayerOptionsTest : public test::EngineFixture {
 protected:
  void SetUp() override {
    folder = fs::temp_directory_path() /
             ("hf-options-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(folder);
  }
  void TearDown() override {
    PlayerOptions::SetCurrent(nullptr);
    fs::remove_all(folder);
  }
  // Each call opens a new store on the same folder, so what a second store returns has come from
  // disk and not from the first one's memory.
  std::shared_ptr<engine::SaveStore> Store() { return std::make_shared<engine::SaveStore>(folder.string()); }

  fs::path folder;
};

TEST_F(PlayerOptionsTest, TheOptionsLiveInTheirOwnRecordAndComeBackAtTheNextLaunch) {
  // A progress record as the game keeps it, then the options change.
  engine::Json progressBefore;
  {
    // The inner scope ends the first launch: store, serializer and options are all gone before the
    // folder is opened again.
    auto store = Store();
    SaveStoreSerializer serializer(store);
    auto progress = serializer.Load();
    // The folder started empty, so this save creates the progress record that the end of the test
    // compares with.
    serializer.Save();
    ASSERT_EQ(store->LoadRecord(SaveStoreSerializer::kProgressIdentificator, progressBefore),
              engine::SaveLoadStatus::Loaded);
    PlayerOptions options;
    options.Init(store);
    EXPECT_TRUE(options.DamageNumbers());
    EXPECT_TRUE(options.ScreenShake());
    EXPECT_FALSE(options.ReducedFlashes());
    int changes = 0;
    options.OnChanged.Add([&] { ++changes; });
    options.SetDamageNumbers(false);
    options.SetReducedFlashes(true);
    // Repeating a value is not a change, so three calls give two notifications.
    options.SetReducedFlashes(true);
    EXPECT_EQ(changes, 2);
  }
  auto store = Store();
  PlayerOptions next;
  next.Init(store);
  EXPECT_FALSE(next.DamageNumbers());
  EXPECT_TRUE(next.ScreenShake());
  EXPECT_TRUE(next.ReducedFlashes());
  engine::Json progressAfter;
  ASSERT_EQ(store->LoadRecord(SaveStoreSerializer::kProgressIdentificator, progressAfter),
            engine::SaveLoadStatus::Loaded);
  // Compares the whole record, so an option that leaked into the progress would show.
  EXPECT_EQ(progressAfter, progressBefore);
}

TEST_F(PlayerOptionsTest, ADamagedRecordGivesTheDefaultsAndIsKeptAside) {
  {
    auto store = Store();
    store->SetEncoding(false);
    // The record is readable JSON, but holds a string where a yes-or-no value belongs. The damage
    // is in its content, not in the file.
    ASSERT_TRUE(store->SaveRecord(PlayerOptions::kSettingsKey, engine::Json{{"ScreenShake", "sideways"}}));
  }
  PlayerOptions options;
  options.Init(Store());
  EXPECT_TRUE(options.ScreenShake());
  EXPECT_TRUE(options.DamageNumbers());
  bool keptAside = false;
  // The copy set aside is recognised by a file name that contains the settings key.
  for (const auto& e : fs::directory_iterator(folder)) {
    keptAside |= e.path().filename().string().find(PlayerOptions::kSettingsKey) != std::string::npos;
  }
  EXPECT_TRUE(keptAside) << "the damaged record must be kept beside the store";
}

TEST_F(PlayerOptionsTest, ShakeAndFlashesFollowTheOptionsAtOnce) {
  auto options = std::make_shared<PlayerOptions>();
  PlayerOptions::SetCurrent(options);
  auto* noise = engine::GameObject::Create("Camera")->AddComponent<engine::FollowCameraNoise>();
  noise->SetAmplitudeGain(1);
  // Moves the noise to a point where its offset is not zero. The check below confirms this, since
  // otherwise the zero expected after switching off would prove nothing.
  noise->Step(0.37f);
  const engine::Vector2 shaking = noise->Offset();
  EXPECT_GT(std::abs(shaking.x) + std::abs(shaking.y), 0.0f);

  options->SetScreenShake(false);
  // No step lies between the switch and this check, so the option must be applied when the offset
  // is read.
  EXPECT_EQ(noise->Offset(), engine::Vector2(0));
  options->SetReducedFlashes(true);
  EXPECT_FLOAT_EQ(engine::Material::FlashStrength(), PlayerOptions::kReducedFlashStrength);

  options->SetScreenShake(true);
  options->SetReducedFlashes(false);
  // The very same offset returns, so switching the shake off hides the noise without moving or
  // restarting it.
  EXPECT_EQ(noise->Offset(), shaking);
  EXPECT_FLOAT_EQ(engine::Material::FlashStrength(), 1.0f);
}

}  // namespace
