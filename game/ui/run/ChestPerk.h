#pragma once
// One slot of a chest: the picture and name it shows, and the record of the
// perk or weapon it shows or holds (no upgrade data for a gold slot).

#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/progress/PerkCommonData.h"

class ChestPerk : public engine::Component {
 public:
  void Fields(engine::Archive& a) override;

  std::string Icon() const { return _icon ? _icon->GetSprite() : ""; }
  void SetIcon(const std::string& sprite);
  std::string Name() const { return _name ? _name->GetText() : ""; }
  void SetName(const std::string& text);
  const std::optional<PerkCommonData>& Upgrade() const { return _upgrade; }
  void SetUpgrade(std::optional<PerkCommonData> upgrade) { _upgrade = std::move(upgrade); }

  void SetData(const std::string& icon, const std::string& name, const PerkCommonData& upgrade);

 private:
  engine::Ref<engine::Image> _icon;
  engine::Ref<engine::Text> _name;
  std::optional<PerkCommonData> _upgrade;
};
