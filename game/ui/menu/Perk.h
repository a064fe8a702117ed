#pragma once
// One card of the perk store, for one global perk set: the question mark
// while the set has never been bought, otherwise the icon and name of its
// current level's entry, the level number and that entry's description;
// "max" and the blocked image once the set is at its last level. The card
// is pressable exactly when its level is not 0; a press raises Clicked.

#include <string>

#include "engine/assets/Asset.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/config/PerkSetConfig.h"

class ProgressData;

class Perk : public engine::Component {
 public:
  struct Factory {
    // An instance of the card template (without parent) for the set, at the
    // level the current profile holds.
    static Perk* Create(const Perk* prefab, engine::AssetRef<::PerkSetConfig> perkSetConfig,
                        const ProgressData& progress);
  };

  void Fields(engine::Archive& a) override;
  void Awake() override;
  void OnDestroy() override;

  void UpdateDataByLevel(int32_t level);
  void MakeFinished();
  void Button_OnClick() { Clicked.Invoke(this); }

  engine::Button* Button() const { return _button.Get(); }
  std::string Icon() const { return _icon ? _icon->GetSprite() : std::string(); }
  void SetIcon(const std::string& sprite);
  engine::GameObject* Question() const { return _question.Get(); }
  std::string Name() const { return _name ? _name->GetText() : std::string(); }
  void SetName(const std::string& text);
  std::string Level() const { return _levelText ? _levelText->GetText() : std::string(); }
  void SetLevel(const std::string& text);
  const std::string& Description() const { return _description; }
  const engine::AssetRef<::PerkSetConfig>& PerkSetConfig() const { return _perkSetConfig; }
  engine::GameObject* BlockedImage() const { return _blockedImage.Get(); }
  bool IsMaxUpgraded() const { return _isMaxUpgraded; }

  engine::Event<Perk*> Clicked;

 private:
  engine::Ref<engine::Button> _button;
  engine::Ref<engine::Image> _icon;
  engine::Ref<engine::GameObject> _question;
  engine::Ref<engine::Text> _name;
  engine::Ref<engine::Text> _levelText;
  std::string _description;
  engine::AssetRef<::PerkSetConfig> _perkSetConfig;
  engine::Ref<engine::GameObject> _blockedImage;
  bool _isMaxUpgraded = false;
  engine::EventToken _clickToken;
};
