/*
 * Freezes time on opening, lists the hero's perks as clones of a template and lets the player
 * resume, restart or go to the menu. Show with a list runs the plain Show first and then fills the
 * container, which Hide empties again. Both Show and Hide record the frame number, and
 * ToggledThisFrame compares it so that one key press acts once. Restart and menu only raise events
 * here and leave the hiding to their listeners.
 */
#include "game/ui/run/UIPauseMenu.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Injector.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "game/config/IPerkSet.h"
#include "game/config/IUpgradeConfig.h"
#include "game/services/AudioManager.h"
#include "game/services/VibrationManager.h"

namespace {

// Gives the sort key of a record: the numeric value of its set's upgrade type. A record without
// upgrade data, or whose set is no IUpgradeConfig, gets 0; dynamic_cast also turns a null set into
// null.
int KindOf(const PerkCommonData& record) {
  const IPerkUpgradeData* data = record.UpgradeData().get();
  const auto* set = data ? dynamic_cast<const IUpgradeConfig*>(data->Set()) : nullptr;
  return set ? static_cast<int>(set->UpgradeType()) : 0;
}

}  // namespace

void UIPauseMenu::Fields(engine::Archive& a) {
  UIScreen::Fields(a);
  _switches.Fields(a);
  a.Field("_perksContent", _perksContent);
  a.Field("_perkInfoPrefab", _perkInfoPrefab);
  a.Field("_descriptionPopup", _descriptionPopup);
  a.Field("_resumeButton", _resumeButton);
  a.Field("_restartButton", _restartButton);
  a.Field("_menuButton", _menuButton);
}

void UIPauseMenu::Inject(engine::Injector& injector) {
  SetServices(injector.TryResolve<AudioManager>(), injector.TryResolve<VibrationManager>());
}

void UIPauseMenu::SetServices(AudioManager* audio, VibrationManager* vibration) {
  _switches.SetServices(audio, vibration);
}

bool UIPauseMenu::TogglePressed() {
  return engine::Input::GetKeyDown(engine::KeyCode::Escape) || engine::Input::GetKeyDown(engine::KeyCode::GamepadStart);
}

bool UIPauseMenu::ToggledThisFrame() const { return _toggledFrame == engine::Time::FrameCount(); }

void UIPauseMenu::Wire(const engine::Ref<engine::Button>& button, std::function<void()> action) {
  // A button the scene leaves out is skipped. The reference is kept beside its token because
  // OnDestroy needs both to unsubscribe.
  if (engine::Button* b = button.Get()) _tokens.emplace_back(button, b->OnClick.Add(std::move(action)));
}

void UIPauseMenu::Awake() {
  UIScreen::Awake();
  _switches.Wire([this] { OnSoundsButtonClicked(); }, [this] { OnMusicButtonClicked(); },
                 [this] { OnHapticButtonClicked(); });
  // The close button (and B, which takes it) leaves as resume does.
  OnBackButton.Add([this](UIScreen*) {
    PlayClickBackSound();
    Hide();
  });
  Wire(_resumeButton, [this] {
    PlayClickSound();
    Hide();
  });
  Wire(_restartButton, [this] {
    PlayClickSound();
    OnRestart.Invoke();
  });
  Wire(_menuButton, [this] {
    PlayClickBackSound();
    OnBackToMenu.Invoke();
  });
  // The list item template stays in the scene only as a template.
  if (PerkInfo* prefab = _perkInfoPrefab.Get()) prefab->GetGameObject()->SetActive(false);
}

void UIPauseMenu::OnDestroy() {
  UIScreen::OnDestroy();
  _switches.Unwire();
  for (auto& [button, token] : _tokens) {
    // The button may have been destroyed before this screen, so it is looked up again.
    if (engine::Button* b = button.Get()) b->OnClick.Remove(token);
  }
  _tokens.clear();
}

void UIPauseMenu::Update() {
  // Escape or Start closes the pause screen when it is the screen on top,
  // unless this very press opened it.
  if (IsTopmost() && TogglePressed() && !ToggledThisFrame()) {
    PlayClickBackSound();
    Hide();
  }
}

void UIPauseMenu::Show() {
  UIScreen::Show();
  // If the screen is opened in frame 500 and its Update runs later in that frame, the key still
  // reads as down; the equal frame number keeps it from closing at once. From frame 501 on a new
  // press counts.
  _toggledFrame = engine::Time::FrameCount();
  engine::Time::SetTimeScale(0);
  _switches.Refresh();
}

void UIPauseMenu::Show(const std::vector<PerkCommonData>& perks) {
  Show();
  std::vector<PerkCommonData> sorted = perks;
  // Higher kinds come first, and the stable sort keeps the given order within a kind: kinds 1, 2,
  // 1, 2 come out as the second, fourth, first and third record.
  std::stable_sort(sorted.begin(), sorted.end(),
                   [](const PerkCommonData& a, const PerkCommonData& b) { return KindOf(a) > KindOf(b); });
  PerkInfo* prefab = _perkInfoPrefab.Get();
  engine::RectTransform* content = _perksContent.Get();
  // The screen is already shown and time stopped by now; without a template or container only the
  // list stays empty.
  if (!prefab || !content) return;
  for (const PerkCommonData& record : sorted) {
    PerkInfo* item = engine::Instantiate(prefab, content->GetTransform());
    // Awake switched the template off, so the clone has to be switched on.
    item->GetGameObject()->SetActive(true);
    item->SetData(record);
    if (engine::Button* button = item->Button()) {
      // The click handler holds a reference rather than the raw pointer, so it can tell when the
      // entry is gone.
      engine::Ref<PerkInfo> entry(item);
      button->OnClick.Add([this, entry] {
        PerksDescription* bubble = _descriptionPopup.Get();
        if (!bubble || !entry) return;
        bubble->RebindAnimator();
        bubble->Show(entry->GetGameObject()->GetComponent<engine::RectTransform>(), entry->Description());
      });
    }
  }
}

void UIPauseMenu::Hide() {
  // Hiding a screen that is not shown must not use up this frame's key press. The test comes
  // before UIScreen::Hide, which ends the shown state.
  if (IsShown()) _toggledFrame = engine::Time::FrameCount();
  UIScreen::Hide();
  if (engine::RectTransform* content = _perksContent.Get()) {
    engine::Transform* t = content->GetTransform();
    // Runs backwards because unparenting shortens the child list: going forwards, removing child 0
    // would move child 1 into its place and the loop would step over it.
    for (int i = t->ChildCount() - 1; i >= 0; --i) {
      engine::GameObject* child = t->GetChild(i)->GetGameObject();
      // The template may itself lie in the container and is needed for the next opening.
      if (_perkInfoPrefab && child == _perkInfoPrefab->GetGameObject()) continue;
      // Out of the list at once, gone at the end of the frame.
      child->SetActive(false);
      child->GetTransform()->SetParent(nullptr, false);
      engine::Destroy(child);
    }
  }
}

// Reads the container's children, so the order is that of the sorted list. Entries detached by
// Hide are missing at once, even though they are destroyed later.
std::vector<PerkInfo*> UIPauseMenu::Entries() const {
  std::vector<PerkInfo*> out;
  if (!_perksContent) return out;
  engine::Transform* t = _perksContent->GetTransform();
  for (int i = 0; i < t->ChildCount(); ++i) {
    engine::GameObject* child = t->GetChild(i)->GetGameObject();
    if (_perkInfoPrefab && child == _perkInfoPrefab->GetGameObject()) continue;
    if (auto* info = child->GetComponent<PerkInfo>()) out.push_back(info);
  }
  return out;
}

void UIPauseMenu::OnSoundsButtonClicked() { _switches.FlipSounds(); }

void UIPauseMenu::OnMusicButtonClicked() { _switches.FlipMusic(); }

void UIPauseMenu::OnHapticButtonClicked() { _switches.FlipHaptic(); }

void UIPauseMenu::PlayClickSound() {
  // Inject uses TryResolve, so there may be no audio manager; the click is then silent.
  if (AudioManager* audio = _switches.Audio()) audio->PlayClick();
}

void UIPauseMenu::PlayClickBackSound() {
  if (AudioManager* audio = _switches.Audio()) audio->PlayClickBack();
}
