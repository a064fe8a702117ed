/*
 * Turns clicks into spawn requests: plus and minus move an index through the fixed amounts, a
 * spawn button raises OnSpawn with the current amount, and each of these clicks then rewrites the
 * labels. Awake adds the handlers and keeps their tokens, which OnDestroy uses to take them off
 * again.
 */
#include "game/ui/run/SpawnPanel.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "game/foundation/DevelopmentBuild.h"

void SpawnPanel::Fields(engine::Archive& a) {
  a.Field("_labelAmount", _labelAmount);
  a.Field("_spawnedCount", _spawnedCount);
  a.Field("_btnPlusAmount", _btnPlusAmount);
  a.Field("_btnMinusAmount", _btnMinusAmount);
  a.Field("_spawnBtns", _spawnBtns);
  if (a.IsLoading() && _spawnBtns.size() > 4) a.Error("_spawnBtns", "holds more than the four spawn positions");
}

// A null button is skipped and leaves no entry in the token list.
void SpawnPanel::Wire(engine::Button* button, std::function<void()> action) {
  if (button) _tokens.emplace_back(button, button->OnClick.Add(std::move(action)));
}

void SpawnPanel::Awake() {
  const int last = static_cast<int>(kAmounts.size()) - 1;
  Wire(_btnPlusAmount.Get(), [this, last] {
    // At index 9 (10000) plus stays at 9, so Amount stays inside the table.
    _currentAmountIndex = std::min(_currentAmountIndex + 1, last);
    Refresh();
  });
  Wire(_btnMinusAmount.Get(), [this] {
    _currentAmountIndex = std::max(_currentAmountIndex - 1, 0);
    Refresh();
  });
  for (size_t k = 0; k < _spawnBtns.size(); ++k) {
    Wire(_spawnBtns[k].Get(), [this, k] {
      OnSpawn.Invoke(static_cast<int>(k), Amount());
      // Counts requests, not results: two clicks at 50 add 100.
      _objectsSpawnedCount += Amount();
      Refresh();
    });
  }
  // A tool for the game's makers, not for players.
  if (!DevelopmentBuild::IsOn()) GetGameObject()->SetActive(false);
}

void SpawnPanel::Start() { Refresh(); }

void SpawnPanel::OnDestroy() {
  for (auto& [button, token] : _tokens) {
    if (engine::Button* b = button.Get()) b->OnClick.Remove(token);
  }
  _tokens.clear();
}

void SpawnPanel::Refresh() {
  if (_labelAmount) _labelAmount->SetText(std::to_string(Amount()));
  if (_spawnedCount) _spawnedCount->SetText(std::to_string(_objectsSpawnedCount));
}
