#pragma once
// One button of the level selection screen: an arena of the configuration
// and its place in the arena list, labelled with that place counted from 0.
// A press raises Clicked with the button.

#include "engine/assets/Asset.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/config/ArenaConfig.h"

class UILevelButton : public engine::Component {
 public:
  struct Factory {
    // An instance of the template under parent, for the arena at index.
    static UILevelButton* Create(const UILevelButton* prefab, engine::Transform* parent,
                                 engine::AssetRef<ArenaConfig> arena, int index);
  };

  void Fields(engine::Archive& a) override;
  void Awake() override;
  void OnDestroy() override;

  void OnClick() { Clicked.Invoke(this); }

  int ArenaIndex() const { return _arenaIndex; }
  const engine::AssetRef<ArenaConfig>& Arena() const { return _arena; }
  engine::Text* Label() const { return _text.Get(); }
  engine::Button* GetButton() const { return _button.Get(); }

  engine::Event<UILevelButton*> Clicked;

 private:
  engine::Ref<engine::Text> _text;
  engine::Ref<engine::Button> _button;
  engine::AssetRef<ArenaConfig> _arena;
  int _arenaIndex = 0;
  engine::EventToken _clickToken;
};
