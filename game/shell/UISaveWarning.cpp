/*
 * Create builds the object tree root, safe area, band and text line, and puts this component on
 * the root. Update turns the save manager's current problem into the shown line and touches the
 * text and the band only when that line changes. While a line is shown, FitBand runs every frame
 * but measures again only after a new text or a new band width, which _fittedWidth records.
 */
#include "game/shell/UISaveWarning.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/foundation/SaveAreaController.h"
#include "game/progress/ISaveManager.h"

namespace {
// Canvas units (of the 1920x1080 reference).
constexpr float kPaddingX = 20;
constexpr float kPaddingY = 10;
constexpr int kFontSize = 28;
// A reason too long for one line at kFontSize is set smaller, down to this,
// before it wraps: one line keeps the band clear of the buttons above it.
constexpr int kMinFontSize = 18;
}  // namespace

UISaveWarning* UISaveWarning::Create(std::shared_ptr<ISaveManager> saves) {
  auto* root = engine::GameObject::Create("SaveWarning");
  root->AddComponent<engine::RectTransform>();
  auto* scaler = root->AddComponent<engine::CanvasScaler>();
  scaler->SetScaleMode(engine::CanvasScaler::ScaleMode::ScaleWithScreenSize);
  scaler->SetReferenceResolution({1920, 1080});
  scaler->SetMatchWidthOrHeight(0.5f);
  root->AddComponent<engine::Canvas>()->SetSortingOrder(1000);

  // The part of the screen that a notch and rounded corners leave free.
  auto* safe = engine::GameObject::Create("Safe", root->GetTransform());
  auto* safeRect = safe->AddComponent<engine::RectTransform>();
  safeRect->SetAnchors({0, 0}, {1, 1});
  safeRect->SetOffsetMin({0, 0});
  safeRect->SetOffsetMax({0, 0});
  safe->AddComponent<SaveAreaController>();

  auto* band = engine::GameObject::Create("Band", safe->GetTransform());
  auto* bandRect = band->AddComponent<engine::RectTransform>();
  // Anchored to both bottom corners, the band takes its width from the parent. In the size delta,
  // x = 0 therefore means no extra width, and y is the height: 28 + 2 * 10 = 48 units for a start.
  bandRect->SetAnchors({0, 0}, {1, 0});
  bandRect->SetPivot({0.5f, 0});
  bandRect->SetAnchoredPosition({0, 0});
  bandRect->SetSizeDelta({0, kFontSize + 2 * kPaddingY});
  auto* shade = band->AddComponent<engine::Image>();
  shade->SetColor(engine::Color(0.08f, 0.07f, 0.12f, 0.85f));
  // Presses must go through the band to whatever lies under it.
  shade->SetRaycastTarget(false);

  auto* line = engine::GameObject::Create("Line", band->GetTransform());
  auto* rect = line->AddComponent<engine::RectTransform>();
  rect->SetAnchors({0, 0}, {1, 1});
  rect->SetOffsetMin({kPaddingX, kPaddingY});
  rect->SetOffsetMax({-kPaddingX, -kPaddingY});
  auto* text = line->AddComponent<engine::Text>();
  text->SetFontSize(kFontSize);
  text->SetWrap(true);
  text->SetAlignment(engine::TextAnchor::MiddleCenter);
  text->SetColor(engine::Color(1.0f, 0.82f, 0.35f, 1.0f));
  text->SetRaycastTarget(false);
  text->SetText("");
  // Only the band is switched off. The component sits on the root, which stays active, so Update
  // can bring the band back.
  band->SetActive(false);

  auto* warning = root->AddComponent<UISaveWarning>();
  warning->_saves = std::move(saves);
  warning->_band = band;
  warning->_bandRect = bandRect;
  warning->_text = text;
  engine::DontDestroyOnLoad(root);
  return warning;
}

void UISaveWarning::Update() {
  // Having no save manager counts as having no problem, so the band stays hidden.
  const std::string problem = _saves ? _saves->SavingProblem() : std::string();
  const std::string shown = problem.empty() ? std::string() : kPrefix + problem;
  if (shown != _shown) {
    _shown = shown;
    if (_text) _text->SetText(_shown);
    if (_band) _band->SetActive(!_shown.empty());
    // FitBand accepts only widths above 0, so -1 matches none of them and forces a new fit for the
    // new text.
    _fittedWidth = -1;
  }
  if (!_shown.empty()) FitBand();
}

void UISaveWarning::FitBand() {
  if (!_bandRect || !_text) return;
  const float width = _bandRect->GetSize().x;
  if (width <= 0 || width == _fittedWidth) return;
  const float room = width - 2 * kPaddingX;
  _text->SetFontSize(kFontSize);
  const engine::Vector2 oneLine = _text->GetPreferredSize(0);
  // _fittedWidth is still unset here, so the next frame tries again.
  if (oneLine.x <= 0) return;  // no interface system to measure with yet
  if (oneLine.x > room) {
    // Scales the font by the share of the line that fits. With room for 960 units, a line of 1200
    // gives 28 * 960 / 1200 = 22.4, cut to 22. A line of 2400 gives 11, which is raised to 18, and
    // the text then wraps.
    const int fitting = static_cast<int>(kFontSize * room / oneLine.x);
    _text->SetFontSize(std::clamp(fitting, kMinFontSize, kFontSize));
  }
  // Measured after the font size is settled, since the wrapped height depends on it.
  const engine::Vector2 wrapped = _text->GetPreferredSize(room);
  _fittedWidth = width;
  _bandRect->SetSizeDelta({0, std::max<float>(wrapped.y, static_cast<float>(_text->GetFontSize())) + 2 * kPaddingY});
}
