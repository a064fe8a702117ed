/*
 * Creates a level button from a template and turns presses of its inner button into the Clicked
 * event, which carries the button itself so that the receiver can read its arena and index.
 */
#include "game/ui/menu/UILevelButton.h"

#include "engine/core/Engine.h"

void UILevelButton::Fields(engine::Archive& a) {
  a.Field("_text", _text);
  a.Field("_button", _button);
}

void UILevelButton::Awake() {
  if (auto* b = _button.Get()) _clickToken = b->OnClick.Add([this] { OnClick(); });
}

void UILevelButton::OnDestroy() {
  if (auto* b = _button.Get(); b && _clickToken) b->OnClick.Remove(_clickToken);
  _clickToken = {};
}

UILevelButton* UILevelButton::Factory::Create(const UILevelButton* prefab, engine::Transform* parent,
                                              engine::AssetRef<ArenaConfig> arena, int index) {
  if (!prefab) return nullptr;
  UILevelButton* button = engine::Instantiate(prefab, parent);
  if (!button) return nullptr;
  // The instance exists before its arena and index are set, so Awake must not count on them.
  button->_arena = std::move(arena);
  button->_arenaIndex = index;
  if (button->_text) button->_text->SetText(std::to_string(index));
  return button;
}
