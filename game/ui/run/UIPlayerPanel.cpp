/*
 * Writes the heads-up labels, copies one health bar's value to another and animates the wave bar.
 * HandleWaveApplied drives that bar: it stops the running animation, writes the label and starts
 * AnimateWave for the new wave. Missing labels are tolerated, with writes dropped and reads giving
 * an empty string.
 */
#include "game/ui/run/UIPlayerPanel.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"

void UIPlayerPanel::Fields(engine::Archive& a) {
  UIScreen::Fields(a);
  a.Field("_hpSlider", _hpSlider);
  a.Field("_heroHpSlider", _heroHpSlider);
  a.Field("_xpSlider", _xpSlider);
  a.Field("_hpValue", _hpValue);
  a.Field("_xpValue", _xpValue);
  a.Field("_softValue", _softValue);
  a.Field("_levelValue", _levelValue);
  a.Field("_levelProgress", _levelProgress);
  a.Field("_levelProgressSlider", _levelProgressSlider);
  a.Field("_sliderAnimationTime", _sliderAnimationTime).Min(0.0f);
}

void UIPlayerPanel::Awake() {
  UIScreen::Awake();
  // Mirroring through the slider's own event means callers set only _hpSlider. The second bar is
  // looked up again at each change, since it may be gone by then.
  if (engine::Slider* hp = _hpSlider.Get(); hp && _heroHpSlider) {
    _hpMirrorToken = hp->OnValueChanged.Add([this](float v) {
      if (engine::Slider* mirror = _heroHpSlider.Get()) mirror->SetValue(v);
    });
  }
}

void UIPlayerPanel::OnDestroy() {
  UIScreen::OnDestroy();
  if (engine::Slider* hp = _hpSlider.Get(); hp && _hpMirrorToken) hp->OnValueChanged.Remove(_hpMirrorToken);
}

std::string UIPlayerPanel::Read(const engine::Ref<engine::Text>& label) { return label ? label->GetText() : ""; }

void UIPlayerPanel::Write(const engine::Ref<engine::Text>& label, const std::string& text) {
  if (label) label->SetText(text);
}

std::string UIPlayerPanel::HPValue() const { return Read(_hpValue); }
void UIPlayerPanel::SetHPValue(const std::string& text) { Write(_hpValue, text); }
std::string UIPlayerPanel::XPValue() const { return Read(_xpValue); }
void UIPlayerPanel::SetXPValue(const std::string& text) { Write(_xpValue, text); }
std::string UIPlayerPanel::SoftValue() const { return Read(_softValue); }
void UIPlayerPanel::SetSoftValue(const std::string& text) { Write(_softValue, text); }
std::string UIPlayerPanel::LevelValue() const { return Read(_levelValue); }
void UIPlayerPanel::SetLevelValue(const std::string& text) { Write(_levelValue, text); }

void UIPlayerPanel::HandleWaveApplied(int waveIndex, int waveCount) {
  // Two animations running together would both write the slider, so the old one ends first.
  if (_sliderCoroutine) StopCoroutine(_sliderCoroutine);
  _sliderCoroutine = {};
  engine::Slider* slider = _levelProgressSlider.Get();
  if (!slider) return;
  if (auto* label = slider->GetGameObject()->GetComponentInChildren<engine::Text>(true)) {
    // waveIndex counts from zero: index 0 of 10 reads "Wave 1/10".
    label->SetText("Wave " + std::to_string(waveIndex + 1) + "/" + std::to_string(waveCount));
  }
  // The label is already up to date here. A count of zero would divide by zero below, and on an
  // inactive panel the bar keeps its value.
  if (waveCount <= 0 || !GetGameObject()->IsActiveInHierarchy()) return;
  // Each wave covers one equal share of the bar: index 2 of 10 moves it from 0.2 to 0.3.
  const float from = static_cast<float>(waveIndex) / static_cast<float>(waveCount);
  const float to = static_cast<float>(waveIndex + 1) / static_cast<float>(waveCount);
  _sliderCoroutine = StartCoroutine(AnimateWave(from, to));
}

engine::Routine UIPlayerPanel::AnimateWave(float from, float to) {
  engine::Slider* slider = _levelProgressSlider.Get();
  // The last value set is that of the last step whose time lies within the
  // duration, so the bar may stop just short of `to` until the next wave.
  float t = 0;
  while (t <= _sliderAnimationTime) {
    // With a duration of 1 s and frames of 0.4 s, k takes the values 0, 0.4 and 0.8, so a move
    // from 0.2 to 0.3 ends at 0.28. A duration of zero makes k 1, and the first pass sets the end
    // value.
    const float k = _sliderAnimationTime > 0 ? std::clamp(t / _sliderAnimationTime, 0.0f, 1.0f) : 1.0f;
    if (slider) slider->SetValue(from + k * (to - from));
    t += engine::Time::DeltaTime();
    co_await engine::NextFrame{};
  }
}

void UIPlayerPanel::HandleFinalBossSpawned() {
  // HandleWaveApplied does not switch the group back on.
  if (engine::GameObject* group = _levelProgress.Get()) group->SetActive(false);
}
