/*
 * Connects the screens of a run with the rest of the game: what the player chooses on them goes
 * out through this object's own events, and health, experience, level and gold come in through
 * setters that write to the player panel. Awake wires the screens and hides them; Init then
 * supplies the config, the pool and the hero's status. Chests open one at a time, with later ones
 * queued in _pendingChests. The pause rules and the continue cue both rest on AnyScreenOpen, which
 * counts that queue as an open screen.
 */
#include "game/ui/run/UIGameRoot.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"
#include "engine/input/Input.h"
#include "game/foundation/PoolManager.h"
#include "game/combat/IHeroStatus.h"
#include "game/services/PlayerOptions.h"

namespace {

// A float as a whole number for a label, defined for every value: NaN reads
// 0 and values beyond what 64 bits hold read the nearest end (a missing
// experience threshold is the float maximum).
int64_t WholeNumber(double v) {
  // Comparisons with NaN are false, so clamp would let it through to the cast.
  if (std::isnan(v)) return 0;
  // The int64 range ends near 9.22e18, and casting a double from beyond it is undefined.
  constexpr double kLimit = 9.2e18;  // inside the int64 range
  return static_cast<int64_t>(std::clamp(v, -kLimit, kLimit));
}

// Writes the fewest digits that read back as the same float: 100.0f gives "100", 12.5f gives
// "12.5".
std::string ShortestFloat(float v) {
  char buf[32];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
  return ec == std::errc() ? std::string(buf, end) : std::to_string(v);
}

// A point inside the unit sphere, uniformly (by rejection).
engine::Vector3 InsideUnitSphere() {
  while (true) {
    // Draws from the cube around the sphere and throws away points outside it. About 52 in 100 are
    // kept, so two rounds are the usual cost.
    const engine::Vector3 p(engine::Random::Range(-1.0f, 1.0f), engine::Random::Range(-1.0f, 1.0f),
                            engine::Random::Range(-1.0f, 1.0f));
    if (glm::dot(p, p) <= 1.0f) return p;
  }
}

}  // namespace

void UIGameRoot::Fields(engine::Archive& a) {
  a.Field("_joystick", _joystick);
  a.Field("_spawnPanel", _spawnPanel);
  a.Field("_playerPanel", _playerPanel);
  a.Field("_gameOverScreen", _gameOverScreen);
  a.Field("_upgradeSelectionPanel", _upgradeSelectionPanel);
  a.Field("_maxLevelUpgradeSelectionPanel", _maxLevelUpgradeSelectionPanel);
  a.Field("_victoryScreen", _victoryScreen);
  a.Field("_pauseScreen", _pauseScreen);
  a.Field("_uiGameChestScreen", _uiGameChestScreen);
  a.Field("_pauseButton", _pauseButton);
  a.Field("_damgePopUpPrefab", _damgePopUpPrefab);
  a.Field("_popUpsParent", _popUpsParent);
  a.Field("_continueCue", _continueCue);
}

void UIGameRoot::SetPauseButtonActive(bool active) {
  if (engine::Button* b = _pauseButton.Get()) b->GetGameObject()->SetActive(active);
}

// A null entry raises nothing.
void UIGameRoot::RaiseUpgrade(const std::shared_ptr<UpgradeInfo>& info) {
  if (info) OnUpgrade.Invoke(info->Upgrade());
}

void UIGameRoot::Awake() {
  // The OnHide subscriptions follow the first hides, so creation leaves the
  // pause button as it is.
  if (SpawnPanel* p = _spawnPanel.Get()) p->OnSpawn.Add([this](int index, int amount) { OnSpawn.Invoke(index, amount); });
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
    s->OnSelectedUpgrades.Add([this](std::vector<std::shared_ptr<UpgradeInfo>> list) { HandleChestClosed(list); });
    s->Hide();
  }
  if (UIPlayerPanel* p = _playerPanel.Get()) {
    p->Show();
    // Stands until the first SetSoftMoney.
    p->SetSoftValue("0");
  }
  if (UIUpgradeSelection* s = _upgradeSelectionPanel.Get()) {
    s->Hide();
    s->OnUpgradeSelect.Add([this](std::shared_ptr<UpgradeInfo> info) { RaiseUpgrade(info); });
  }
  // This is the template the pool is made from in Init, so it should not show itself.
  if (UITextPopup* t = _damgePopUpPrefab.Get()) t->Hide();
  if (UIMaxLevelUpgradeSelection* s = _maxLevelUpgradeSelectionPanel.Get()) {
    s->Hide();
    s->OnUpgradeSelect.Add([this](std::shared_ptr<UpgradeInfo> info) { RaiseUpgrade(info); });
  }
  if (engine::Button* b = _pauseButton.Get()) _pauseToken = b->OnClick.Add([this] { ShowPauseScreen(); });
  if (UIPauseMenu* s = _pauseScreen.Get()) {
    s->OnRestart.Add([this] { OnRestart.Invoke(); });
    s->OnBackToMenu.Add([this] { OnBackToMenu.Invoke(); });
    s->Hide();
  }
  if (engine::GameObject* cue = _continueCue.Get()) cue->SetActive(false);
}

void UIGameRoot::HandleChestClosed(const std::vector<std::shared_ptr<UpgradeInfo>>& list) {
  // The winnings go out in slot order before the next chest is considered, so its item list can
  // include them.
  for (const auto& info : list) RaiseUpgrade(info);
  if (UIChestPlayOut* s = _uiGameChestScreen.Get()) s->Hide();
  // The next chest opens a frame later, on the hero's items as they are
  // now, once this one's play-out has ended.
  if (!_pendingChests.empty()) StartCoroutine(NextChest());
}

engine::Routine UIGameRoot::NextChest() {
  co_await engine::NextFrame{};
  UIChestPlayOut* s = _uiGameChestScreen.Get();
  // Checked again after the wait: CloseRunScreens may have emptied the queue during that frame, or
  // another chest may have opened.
  if (_pendingChests.empty() || !s || s->IsShown()) co_return;
  std::vector<PerkCommonData> items = std::move(_pendingChests.front());
  _pendingChests.erase(_pendingChests.begin());
  if (_player && _player->IsDead()) co_return;
  // The queued list serves only without a hero. Otherwise the items are read afresh, so one that
  // the last chest took to its last level is no longer offered as raisable.
  ShowChestMenu(_player ? _player->GetCollectedPerks() : items);
}

bool UIGameRoot::AnyScreenOpen() const {
  const UIBase* screens[] = {_upgradeSelectionPanel.Get(), _maxLevelUpgradeSelectionPanel.Get(),
                             _uiGameChestScreen.Get(),     _pauseScreen.Get(),
                             _gameOverScreen.Get(),        _victoryScreen.Get()};
  for (const UIBase* s : screens) {
    if (s && s->IsShown()) return true;
  }
  // Covers the frame between two chests, when no screen is up; without this the pause screen or
  // the continue cue could slip in.
  return !_pendingChests.empty();
}

bool UIGameRoot::CanPause() const {
  if (!_pauseScreen || AnyScreenOpen()) return false;
  if (_player && _player->IsDead()) return false;
  // The pause button is hidden under the defeat and victory screens.
  if (engine::Button* b = _pauseButton.Get(); b && !b->GetGameObject()->IsActiveSelf()) return false;
  return true;
}

// Returns whether the screen was opened. CanPause has already ruled out a null _pauseScreen, so
// the call below needs no check.
bool UIGameRoot::ShowPauseScreen() {
  if (!CanPause()) return false;
  _pauseScreen->Show(_player ? _player->GetCollectedPerks() : std::vector<PerkCommonData>{});
  return true;
}

void UIGameRoot::CloseRunScreens() {
  // Emptied before the screens are hidden, so a NextChest still waiting for its frame finds
  // nothing to open. The defeat and victory screens are left alone.
  _pendingChests.clear();
  UIBase* screens[] = {_upgradeSelectionPanel.Get(), _maxLevelUpgradeSelectionPanel.Get(), _uiGameChestScreen.Get(),
                       _pauseScreen.Get()};
  for (UIBase* s : screens) {
    if (s && s->IsShown()) s->Hide();
  }
}

void UIGameRoot::Update() {
  // Escape or Start opens the pause screen, unless this press just closed it.
  if (UIPauseMenu::TogglePressed() && CanPause() && !_pauseScreen->ToggledThisFrame()) ShowPauseScreen();
  // "Tap to continue" while frozen with nothing to answer.
  if (engine::GameObject* cue = _continueCue.Get()) {
    const bool waiting = engine::Time::TimeScale() == 0 && !AnyScreenOpen() && !(_player && _player->IsDead());
    // Touches the object only when its state has to change, not each frame.
    if (cue->IsActiveSelf() != waiting) cue->SetActive(waiting);
  }
}

void UIGameRoot::OnApplicationFocus(bool focused) {
  // Subject to the same rules as the button: with a choice or chest open, losing focus adds no
  // pause screen on top.
  if (!focused) ShowPauseScreen();
}

void UIGameRoot::OnDestroy() {
  // The screens go with this object's scene; their lists of this root's
  // lambdas go with them, so nothing needs removing one by one. The pause
  // button may sit anywhere.
  if (engine::Button* b = _pauseButton.Get(); b && _pauseToken) b->OnClick.Remove(_pauseToken);
  _pauseToken = {};
}

// A null config leaves the screens as they were, while the pool and the hero are replaced even by
// null. Without a pool ShowDamage does nothing; without a hero the death checks are skipped and
// the pause screen gets an empty list.
void UIGameRoot::Init(std::shared_ptr<GameConfig> gameConfig, PoolManager* pool, IHeroStatus* player) {
  if (gameConfig) {
    if (UIChestPlayOut* s = _uiGameChestScreen.Get()) s->Init(gameConfig);
    if (UIMaxLevelUpgradeSelection* s = _maxLevelUpgradeSelectionPanel.Get()) s->Init(*gameConfig);
  }
  _pool = pool;
  _player = player;
  if (_pool && _damgePopUpPrefab) {
    // ShowDamage asks for popups with this same prefab object and size.
    PoolController* popups = _pool->CreatePool(_damgePopUpPrefab->GetGameObject(), kPopUpPoolSize, _popUpsParent.Get());
    if (popups) {
      engine::GameObject* holder = popups->GetGameObject();
      auto* rect = holder->GetComponent<engine::RectTransform>();
      if (!rect) rect = holder->AddComponent<engine::RectTransform>();
      // Anchors at opposite corners with no size difference stretch the holder over its whole
      // parent.
      rect->SetAnchors({0, 0}, {1, 1});
      rect->SetAnchoredPosition({0, 0});
      rect->SetSizeDelta({0, 0});
    }
  }
}

void UIGameRoot::SetHP(float value) {
  // A ratio such as 0 / 0 is NaN, which the slider gets as 0.
  if (UIPlayerPanel* p = _playerPanel.Get(); p && p->HpSlider()) p->HpSlider()->SetValue(std::isnan(value) ? 0 : value);
}

void UIGameRoot::SetHP(float value, float current, float max) {
  SetHP(value);
  if (UIPlayerPanel* p = _playerPanel.Get()) {
    // A lethal hit takes the health below 0; the text stops at 0.
    const double shown = std::round(std::max(static_cast<double>(current), 0.0));
    p->SetHPValue(std::to_string(WholeNumber(shown)) + " / " + ShortestFloat(max));
  }
}

void UIGameRoot::SetXP(float value) {
  if (UIPlayerPanel* p = _playerPanel.Get(); p && p->XpSlider()) p->XpSlider()->SetValue(value);
}

void UIGameRoot::SetXP(float value, float current, float max) {
  SetXP(value);
  if (UIPlayerPanel* p = _playerPanel.Get()) {
    // Both numbers are cut, not rounded as health is: 12.9 reads "12".
    p->SetXPValue(std::to_string(WholeNumber(current)) + " / " + std::to_string(WholeNumber(max)));
  }
}

void UIGameRoot::SetLevel(int level) {
  if (UIPlayerPanel* p = _playerPanel.Get()) p->SetLevelValue(std::to_string(level));
}

void UIGameRoot::SetSoftMoney(int value) {
  if (UIPlayerPanel* p = _playerPanel.Get()) p->SetSoftValue(std::to_string(value));
}

void UIGameRoot::ShowDamage(const engine::Vector3& globalPosition, float value, const engine::Color& color) {
  // Cuts towards zero, so a hit of 12.9 shows 12 and one of 0.8 shows no popup.
  const int64_t n = WholeNumber(value);
  if (n == 0 || !_pool || !_damgePopUpPrefab || !PlayerOptions::Current().DamageNumbers()) return;
  UITextPopup* popup = _pool->GetFromPool<UITextPopup>(_damgePopUpPrefab->GetGameObject(), kPopUpPoolSize);
  if (!popup) return;
  popup->SetText(std::to_string(n));
  popup->SetColor(color);
  const engine::Vector3 r = InsideUnitSphere();
  // Scatters the popup by up to one unit in x and z and keeps its height, so numbers from repeated
  // hits do not cover each other exactly.
  popup->Show(globalPosition + engine::Vector3(r.x, 0, r.z));
  popup->HideAfter(kPopUpShowSeconds);
  // Hiding and going back to the pool run on separate delays.
  _pool->ReturnToPool(popup->GetGameObject(), kPopUpReturnSeconds);
}

// A null panel ends the wait at its first check, which is how the two panel methods below return
// when they have no screen.
engine::Routine UIGameRoot::WaitUntilClosed(engine::Ref<engine::GameObject> panel) {
  while (panel && panel->IsActiveSelf()) co_await engine::NextFrame{};
}

// Not a coroutine itself: the panel opens during the call, and the returned routine only waits for
// it to close. That is also why taking the list by reference works here.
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
  // As with the level-up panel, the screen is already showing when the caller gets this wait.
  return WaitUntilClosed(s->GetGameObject());
}

void UIGameRoot::ShowChestMenu(const std::vector<PerkCommonData>& collectedPerks) {
  UIChestPlayOut* s = _uiGameChestScreen.Get();
  if (s && s->IsShown()) {
    // Its turn comes when the chest on screen has granted its winnings.
    _pendingChests.push_back(collectedPerks);
  } else if (s) {
    s->Show(collectedPerks);
  }
  // Runs on each path, even without a chest screen; Update then shows the continue cue if nothing
  // else is open and the hero is not dead.
  engine::Time::SetTimeScale(0);
}

void UIGameRoot::ShowGameOverScreen(int earnedSoft, int totalSoft) {
  if (UIGameOverMenu* s = _gameOverScreen.Get()) s->Show(earnedSoft, totalSoft);
}

void UIGameRoot::ShowVictoryScreen(const UIVictoryMenu::WeaponList& weapons,
                                   const UIVictoryMenu::PerkList& inGamePerks,
                                   const std::shared_ptr<ArenaConfig>& arena, int earnedSoft) {
  // Without a victory screen the call does nothing and the pause button stays as it is.
  if (UIVictoryMenu* s = _victoryScreen.Get()) s->Show(weapons, inGamePerks, arena, earnedSoft);
}
