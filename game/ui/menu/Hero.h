#pragma once
// One card of the hero store: the hero's portrait and name, and the hero
// template it stands for (whose HeroConfig gives id, name, portrait, price,
// starting attributes and starting weapon). A press raises Clicked.

#include <string>

#include "engine/assets/Template.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

class HeroConfig;

class Hero : public engine::Component {
 public:
  struct Factory {
    // An instance of the card template (without parent) for the hero template.
    static Hero* Create(const Hero* heroPrefab, engine::AssetRef<engine::Template> playerPrefab);
  };

  void Fields(engine::Archive& a) override;
  void Awake() override;
  void OnDestroy() override;

  void Button_OnClick() { Clicked.Invoke(this); }

  std::string Icon() const { return _icon ? _icon->GetSprite() : std::string(); }
  std::string Name() const { return _nameText ? _nameText->GetText() : std::string(); }
  const engine::AssetRef<engine::Template>& PlayerPrefab() const { return _playerPrefab; }
  // The configuration the hero template carries, or null.
  const HeroConfig* Config() const;
  engine::Button* GetButton() const { return _button.Get(); }

  engine::Event<Hero*> Clicked;

 private:
  engine::Ref<engine::Image> _icon;
  engine::Ref<engine::Text> _nameText;
  engine::Ref<engine::Button> _button;
  engine::AssetRef<engine::Template> _playerPrefab;
  engine::EventToken _clickToken;
};
