#include "game/shell/UISaveWarning.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/progress/ISaveManager.h"

UISaveWarning* UISaveWarning::Create(std::shared_ptr<ISaveManager> saves) {
  auto* root = engine::GameObject::Create("SaveWarning");
  root->AddComponent<engine::RectTransform>();
  auto* scaler = root->AddComponent<engine::CanvasScaler>();
  scaler->SetScaleMode(engine::CanvasScaler::ScaleMode::ScaleWithScreenSize);
  scaler->SetReferenceResolution({1920, 1080});
  scaler->SetMatchWidthOrHeight(0.5f);
  root->AddComponent<engine::Canvas>()->SetSortingOrder(1000);

  // A band along the top edge, below the notch of a phone.
  auto* line = engine::GameObject::Create("Line", root->GetTransform());
  auto* rect = line->AddComponent<engine::RectTransform>();
  rect->SetAnchors({0.05f, 1}, {0.95f, 1});
  rect->SetPivot({0.5f, 1});
  rect->SetAnchoredPosition({0, -96});
  rect->SetSizeDelta({0, 44});
  auto* text = line->AddComponent<engine::Text>();
  text->SetFontSize(30);
  text->SetAlignment(engine::TextAnchor::MiddleCenter);
  text->SetColor(engine::Color(1.0f, 0.82f, 0.35f, 1.0f));
  text->SetRaycastTarget(false);
  text->SetText("");

  auto* warning = root->AddComponent<UISaveWarning>();
  warning->_saves = std::move(saves);
  warning->_text = text;
  engine::DontDestroyOnLoad(root);
  return warning;
}

void UISaveWarning::Update() {
  const std::string problem = _saves ? _saves->SavingProblem() : std::string();
  const std::string shown = problem.empty() ? std::string() : kPrefix + problem;
  if (shown == _shown) return;
  _shown = shown;
  if (_text) _text->SetText(_shown);
}
