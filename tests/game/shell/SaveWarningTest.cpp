// The warning that this session is not being saved: hidden while saves
// reach the disk; otherwise a band along the bottom of the safe area, as
// wide as it, with the whole reason inside it, on a desktop window and on a
// phone with a notch and a rounded bottom.

#include <gtest/gtest.h>

#include "engine/assets/AssetDatabase.h"
#include "engine/core/GameObject.h"
#include "engine/render/Screen.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"
#include "game/progress/ISaveManager.h"
#include "game/shell/UISaveWarning.h"
#include "support/EngineFixture.h"

namespace {

// Lays the warning out with the real UI system on several screens while a stub's problem text goes
// from empty to a reason and back. After each change the engine runs two steps, and only then are
// the text, the visibility and the band's rectangle read. Each case supplies the screen size, the
// safe area and the reason.
class StubSaves : public ISaveManager {
 public:
  void Init(std::shared_ptr<ISerializer>) override {}
  void Save(const std::shared_ptr<ProgressData>&) override {}
  void Save() override {}
  std::shared_ptr<ProgressData> Load() override { return nullptr; }
  void Clear() override {}
  // An empty string means that saving works; the test sets the field directly to change the
  // answer.
  std::string SavingProblem() const override { return problem; }
  std::string problem;
};

struct Case {
  const char* name;
  int width, height;
  engine::Vector4 safeArea;  // x, y (from the bottom), width, height in pixels
  const char* problem;
};
// GoogleTest finds this overload by the argument's type and prints the case's name instead of the
// struct's bytes.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class SaveWarningTest : public test::EngineFixture, public ::testing::WithParamInterface<Case> {
 protected:
  SaveWarningTest() {
    db.SetRoots({test::ContentDir(), test::GeneratedContentDir()});
    engine.AddSystem(&ui);
  }
  ~SaveWarningTest() override {
    // ui is destroyed before the engine inherited from the base fixture, so it has to be taken out
    // first or the engine would keep a pointer to a dead system.
    engine.RemoveSystem(&ui);
    // The safe area is static and would otherwise carry over into later tests.
    engine::Screen::ClearSafeArea();
  }
  engine::AssetDatabase db;
  engine::UISystem ui;
};

TEST_P(SaveWarningTest, TheWholeReasonSitsInABandAlongTheBottomOfTheSafeArea) {
  const Case& c = GetParam();
  engine::Screen::SetSize(c.width, c.height);
  engine::Screen::SetSafeArea(c.safeArea);
  auto saves = std::make_shared<StubSaves>();
  UISaveWarning* warning = UISaveWarning::Create(saves);
  engine::GameObject* band = warning->Band()->GetGameObject();
  Step(2);
  EXPECT_TRUE(warning->Shown().empty());
  EXPECT_FALSE(band->IsActiveSelf());

  saves->problem = c.problem;
  Step(2);
  EXPECT_EQ(warning->Shown(), std::string(UISaveWarning::kPrefix) + c.problem);
  ASSERT_TRUE(band->IsActiveSelf());
  const engine::Rect r = warning->Band()->GetWorldRect();
  EXPECT_NEAR(r.XMin(), c.safeArea.x, 1);
  // The vector holds x, y, width and height, so the right edge is x + z: 0 + 1080 on the phone,
  // whose band must start at 90 and not at the screen's bottom.
  EXPECT_NEAR(r.XMax(), c.safeArea.x + c.safeArea.z, 1);
  EXPECT_NEAR(r.YMin(), c.safeArea.y, 1);
  // The limit is 86.4 pixels on the 720 high desktop and 280.8 on the 2340 high phone.
  EXPECT_LT(r.height, 0.12f * c.height) << "a band, not a panel";
  auto* text = band->GetComponentInChildren<engine::Text>();
  ASSERT_NE(text, nullptr);
  auto* textRect = text->GetGameObject()->GetComponent<engine::RectTransform>();
  const engine::Vector2 room = textRect->GetSize();
  // Measures the text at the width it really has, so the height includes the lines added by
  // wrapping. The check for more than zero keeps an unmeasured text from passing.
  const engine::Vector2 needed = text->GetPreferredSize(room.x);
  EXPECT_GT(needed.y, 0);
  EXPECT_LE(needed.x, room.x + 0.5f);
  EXPECT_LE(needed.y, room.y + 0.5f) << "the reason is cut off";

  // The warning must also go away within the same session once saving works again.
  saves->problem.clear();
  Step(2);
  EXPECT_TRUE(warning->Shown().empty());
  EXPECT_FALSE(band->IsActiveSelf());
}

const char* const kLocked = "the save file cannot be used (database is locked)";
// About twice as long as the other reason, to test that the band still has room for all of it.
const char* const kLong =
    "the save file cannot be written (disk I/O error while the folder was being synchronised by a backup tool)";

// The phone's safe area starts 90 pixels up and is 2130 high, so it ends at 2220 and leaves 120 at
// the top for the notch. The case names become parts of the test names, so they must be unique and
// free of spaces.
INSTANTIATE_TEST_SUITE_P(Screens, SaveWarningTest,
                         ::testing::Values(Case{"Desktop", 1280, 720, {0, 0, 1280, 720}, kLocked},
                                           Case{"DesktopLongReason", 1280, 720, {0, 0, 1280, 720}, kLong},
                                           Case{"PhoneWithNotch", 1080, 2340, {0, 90, 1080, 2130}, kLocked},
                                           Case{"PhoneLongReason", 1080, 2340, {0, 90, 1080, 2130}, kLong}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
