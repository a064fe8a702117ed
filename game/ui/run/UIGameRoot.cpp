#include "game/ui/run/UIGameRoot.h"

#include <charconv>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"
#include "game/foundation/PoolManager.h"
#include "game/services/PlayerOptions.h"

namespace {

std::string ShortestFloat(float v) {
  char buf[32];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
  return ec == std::errc() ? std::string(buf, end) : std::to_string(v);
}

// A point inside the unit sphere, uniformly (by rejection).
engine::Vector3 InsideUnitSphere() {
  while (true) {
    const engine::Vector3 p(engine::Random::Range(-1.0f, 1.0f), engine::Random::Range(-1.0f, 1.0f),
                            engine::Random::Range(-1.0f, 1.0f));
    if (glm::dot(p, p) <= 1.0f) return p;
  }
}

}  // namespace

void UIGameRoot::Fields(engine::Archive& a) {
  a.Field("_joystick", _joystick);
  a.Field("_playerPanel", _playerPanel);
  a.Field("_gameOverScreen", _gameOverScreen);
  a.Field("_upgradeSelectionPanel", _upgradeSelectionPanel);
  a.Field("_maxLevelUpgradeSelectionPanel", _maxLevelUpgradeSelectionPanel);
  a.Field("_victoryScreen", _victoryScreen);
  a.Field("_uiGameChestScreen", _uiGameChestScreen);
  a.Field("_pauseButton", _pauseButton);
  a.Field("_damgePopUpPrefab", _damgePopUpPrefab);
  a.Field("_popUpsParent", _popUpsParent);
}

void UIGameRoot::SetPauseButtonActive(bool active) {
  if (engine::Button* b = _pauseButton.Get()) b->GetGameObject()->SetActive(active);
}

void UIGameRoot::RaiseUpgrade(const std::shared_ptr<UpgradeInfo>& info) {
  if (info) OnUpgrade.Invoke(info->Upgrade());
}

void UIGameRoot::Awake() {
  // The OnHide subscriptions follow the first hides, so creation leaves the
  // pause button as it is.
  if (UIGameOverMenu* s = _gameOverScreen.Get()) {
    s->OnRestart.Add([this] { OnRestart.Invoke(); });
    s->OnBackButton.Add([this](UIScreen*) { OnBackToMenu.Invoke(); });
    s->OnShow.Add([this] { SetPauseButtonActive(false); });
    s->Hide();
    s->OnHide.Add([this] { SetPauseButtonActive(true); });
  }
  if (UIVictoryMenu* s = _victoryScreen.Get()) {
    s->OnBackButton.Add([this](UIScreen*) { OnBackToMenu.Invoke(); });
    s->OnShow.Add([this] { SetPauseButtonActive(false); });
    s->Hide();
    s->OnHide.Add([this] { SetPauseButtonActive(true); });
  }
  if (UIChestPlayOut* s = _uiGameChestScreen.Get()) {
    s->OnBackButton.Add([s](UIScreen*) { s->Hide(); });
    s->OnSelectedUpgrades.Add([this, s](std::vector<std::shared_ptr<UpgradeInfo>> list) {
      for (const auto& info : list) RaiseUpgrade(info);
      s->Hide();
    });
    s->Hide();
  }
  if (UIPlayerPanel* p = _playerPanel.Get()) {
    p->Show();
    p->SetSoftValue("0");
  }
  if (UIUpgradeSelection* s = _upgradeSelectionPanel.Get()) {
    s->Hide();
    s->OnUpgradeSelect.Add([this](std::shared_ptr<UpgradeInfo> info) { RaiseUpgrade(info); });
  }
  if (UITextPopup* t = _damgePopUpPrefab.Get()) t->Hide();
  if (UIMaxLevelUpgradeSelection* s = _maxLevelUpgradeSelectionPanel.Get()) {
    s->Hide();
    s->OnUpgradeSelect.Add([this](std::shared_ptr<UpgradeInfo> info) { RaiseUpgrade(info); });
  }
}

void UIGameRoot::OnDestroy() {
  // The screens go with this object's scene; their lists of this root's
  // lambdas go with them, so nothing needs removing one by one.
}

void UIGameRoot::Init(std::shared_ptr<GameConfig> gameConfig, PoolManager* pool, Player* player) {
  if (gameConfig) {
    if (UIChestPlayOut* s = _uiGameChestScreen.Get()) s->Init(gameConfig);
    if (UIMaxLevelUpgradeSelection* s = _maxLevelUpgradeSelectionPanel.Get()) s->Init(*gameConfig);
  }
  _pool = pool;
  _player = player;
  if (_pool && _damgePopUpPrefab) {
    PoolController* popups = _pool->CreatePool(_damgePopUpPrefab->GetGameObject(), kPopUpPoolSize, _popUpsParent.Get());
    if (popups) {
      engine::GameObject* holder = popups->GetGameObject();
      auto* rect = holder->GetComponent<engine::RectTransform>();
      if (!rect) rect = holder->AddComponent<engine::RectTransform>();
      rect->SetAnchors({0, 0}, {1, 1});
      rect->SetAnchoredPosition({0, 0});
      rect->SetSizeDelta({0, 0});
    }
  }
}

void UIGameRoot::SetHP(float value) {
  if (UIPlayerPanel* p = _playerPanel.Get(); p && p->HpSlider()) p->HpSlider()->SetValue(value);
}

void UIGameRoot::SetHP(float value, float current, float max) {
  SetHP(value);
  if (UIPlayerPanel* p = _playerPanel.Get()) {
    p->SetHPValue(std::to_string(std::llround(current)) + " / " + ShortestFloat(max));
  }
}

void UIGameRoot::SetXP(float value) {
  if (UIPlayerPanel* p = _playerPanel.Get(); p && p->XpSlider()) p->XpSlider()->SetValue(value);
}

void UIGameRoot::SetXP(float value, float current, float max) {
  SetXP(value);
  if (UIPlayerPanel* p = _playerPanel.Get()) {
    p->SetXPValue(std::to_string(static_cast<int64_t>(current)) + " / " + std::to_string(static_cast<int64_t>(max)));
  }
}

void UIGameRoot::SetLevel(int level) {
  if (UIPlayerPanel* p = _playerPanel.Get()) p->SetLevelValue(std::to_string(level));
}

void UIGameRoot::SetSoftMoney(int value) {
  if (UIPlayerPanel* p = _playerPanel.Get()) p->SetSoftValue(std::to_string(value));
}

void UIGameRoot::ShowDamage(const engine::Vector3& globalPosition, float value, const engine::Color& color) {
  const int64_t n = static_cast<int64_t>(std::trunc(value));
  if (n == 0 || !_pool || !_damgePopUpPrefab || !PlayerOptions::Current().DamageNumbers()) return;
  UITextPopup* popup = _pool->GetFromPool<UITextPopup>(_damgePopUpPrefab->GetGameObject(), kPopUpPoolSize);
  if (!popup) return;
  popup->SetText(std::to_string(n));
  popup->SetColor(color);
  const engine::Vector3 r = InsideUnitSphere();
  popup->Show(globalPosition + engine::Vector3(r.x, 0, r.z));
  popup->HideAfter(kPopUpShowSeconds);
  _pool->ReturnToPool(popup->GetGameObject(), kPopUpReturnSeconds);
}

engine::Routine UIGameRoot::WaitUntilClosed(engine::Ref<engine::GameObject> panel) {
  while (panel && panel->IsActiveSelf()) co_await engine::NextFrame{};
}

engine::Routine UIGameRoot::ShowUpgradePanel(const std::vector<std::shared_ptr<UpgradeInfo>>& infos) {
  UIUpgradeSelection* s = _upgradeSelectionPanel.Get();
  if (!s) {
    engine::Log::Error("UIGameRoot has no level-up selection; the level-up passes without a choice");
    return WaitUntilClosed(nullptr);
  }
  s->Show(infos);
  return WaitUntilClosed(s->GetGameObject());
}

engine::Routine UIGameRoot::ShowMaxLevelUpgradePanel() {
  UIMaxLevelUpgradeSelection* s = _maxLevelUpgradeSelectionPanel.Get();
  if (!s) {
    engine::Log::Error("UIGameRoot has no gold-or-health choice; the level-up passes without a choice");
    return WaitUntilClosed(nullptr);
  }
  s->Show();
  return WaitUntilClosed(s->GetGameObject());
}

void UIGameRoot::ShowChestMenu(const std::vector<PerkCommonData>& collectedPerks) {
  if (UIChestPlayOut* s = _uiGameChestScreen.Get()) s->Show(collectedPerks);
  engine::Time::SetTimeScale(0);
}

void UIGameRoot::ShowGameOverScreen(int earnedSoft, int totalSoft) {
  if (UIGameOverMenu* s = _gameOverScreen.Get()) s->Show(earnedSoft, totalSoft);
}

void UIGameRoot::ShowVictoryScreen(const UIVictoryMenu::WeaponList& weapons,
                                   const UIVictoryMenu::PerkList& inGamePerks,
                                   const std::shared_ptr<ArenaConfig>& arena, int earnedSoft) {
  if (UIVictoryMenu* s = _victoryScreen.Get()) s->Show(weapons, inGamePerks, arena, earnedSoft);
}
