#pragma once
// The debug panel of a run for spawning enemies, shown in development builds
// only: plus and minus walk through the fixed amounts (10 to 10000), each of
// the four spawn buttons raises OnSpawn with its position index and the
// amount, and a label counts everything asked for so far.

#include <array>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

class SpawnPanel : public engine::Component {
 public:
  static constexpr std::array<int, 10> kAmounts = {10, 50, 100, 250, 500, 1000, 2500, 5000, 7500, 10000};

  void Fields(engine::Archive& a) override;
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  engine::Event<int, int> OnSpawn;

  int Amount() const { return kAmounts[_currentAmountIndex]; }
  int SpawnedCount() const { return _objectsSpawnedCount; }
  engine::Button* PlusButton() const { return _btnPlusAmount.Get(); }
  engine::Button* MinusButton() const { return _btnMinusAmount.Get(); }
  const std::vector<engine::Ref<engine::Button>>& SpawnButtons() const { return _spawnBtns; }

 private:
  void Refresh();
  void Wire(engine::Button* button, std::function<void()> action);

  engine::Ref<engine::Text> _labelAmount;
  engine::Ref<engine::Text> _spawnedCount;
  engine::Ref<engine::Button> _btnPlusAmount;
  engine::Ref<engine::Button> _btnMinusAmount;
  std::vector<engine::Ref<engine::Button>> _spawnBtns;
  int _currentAmountIndex = 0;
  int _objectsSpawnedCount = 0;
  std::vector<std::pair<engine::Ref<engine::Button>, engine::EventToken>> _tokens;
};
