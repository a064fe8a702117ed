#pragma once
// One entry of the pause screen's list of the hero's perks and weapons: the
// picture, name and owned level of a record, and a button that the pause
// screen wires to the description bubble. The description is kept for the
// bubble, not shown by the entry itself.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/progress/PerkCommonData.h"

class PerkInfo : public engine::Component {
 public:
  void Fields(engine::Archive& a) override;

  void SetData(const PerkCommonData& perkData);

  const std::string& Description() const { return _description; }
  engine::Button* Button() const { return _button.Get(); }
  std::string Name() const { return _name ? _name->GetText() : ""; }
  std::string Level() const { return _level ? _level->GetText() : ""; }

 private:
  engine::Ref<engine::Image> _icon;
  engine::Ref<engine::Text> _name;
  engine::Ref<engine::Text> _level;
  std::string _description;
  engine::Ref<engine::Button> _button;
};
