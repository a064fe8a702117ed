#pragma once
// The heads-up panel of a run: health and experience bars with their texts,
// the hero's level, the run's gold and the wave progress (a bar with a
// "Wave n/m" label that animates from one wave to the next over
// _sliderAnimationTime seconds, one step per frame). The run director hands
// it the arena's waves (the arena stands above the interface); the wave
// progress is hidden when the final boss comes.

#include <string>

#include "engine/core/Ref.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/foundation/UIScreen.h"

class UIPlayerPanel : public UIScreen {
 public:
  void Fields(engine::Archive& a) override;
  void Awake() override;
  void OnDestroy() override;

  engine::Slider* HpSlider() const { return _hpSlider.Get(); }
  engine::Slider* XpSlider() const { return _xpSlider.Get(); }
  std::string HPValue() const;
  void SetHPValue(const std::string& text);
  std::string XPValue() const;
  void SetXPValue(const std::string& text);
  std::string SoftValue() const;
  void SetSoftValue(const std::string& text);
  std::string LevelValue() const;
  void SetLevelValue(const std::string& text);

  // A new wave began (waveIndex from 0): relabel and animate the bar from
  // waveIndex / waveCount to (waveIndex + 1) / waveCount, replacing a
  // running animation.
  void HandleWaveApplied(int waveIndex, int waveCount);
  // The final boss came: the wave progress is hidden.
  void HandleFinalBossSpawned();
  engine::Slider* WaveSlider() const { return _levelProgressSlider.Get(); }

 private:
  engine::Routine AnimateWave(float from, float to);
  static std::string Read(const engine::Ref<engine::Text>& label);
  static void Write(const engine::Ref<engine::Text>& label, const std::string& text);

  engine::Ref<engine::Slider> _hpSlider;
  // The bar over the hero, kept at the value of the health bar (optional).
  engine::Ref<engine::Slider> _heroHpSlider;
  engine::EventToken _hpMirrorToken;
  engine::Ref<engine::Slider> _xpSlider;
  engine::Ref<engine::Text> _hpValue;
  engine::Ref<engine::Text> _xpValue;
  engine::Ref<engine::Text> _softValue;
  engine::Ref<engine::Text> _levelValue;
  engine::Ref<engine::GameObject> _levelProgress;
  engine::Ref<engine::Slider> _levelProgressSlider;
  float _sliderAnimationTime = 1;
  engine::Coroutine _sliderCoroutine;
};
