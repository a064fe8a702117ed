#pragma once
// What perk sets and weapon sets have alike: an id (the key of saved and
// owned levels), a name, a weight in weighted draws, the first arena,
// counted from 1, from which it can be newly offered, and one entry per
// level (entry 0 is level 1). Loading copies the set's id into every entry.
// Each set names its own fields and its kind ("perk", "weapon"), which its
// messages use; Entry is the level configuration (it has SetId).

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/assets/Asset.h"
#include "game/config/IPerkSet.h"
#include "game/config/IUpgradeConfig.h"
#include "game/config/IdField.h"
#include "game/config/NotImplementedError.h"

template <class Entry>
class LevelledSetConfig : public engine::Asset, public IUpgradeConfig, public IPerkSet {
 public:
  using EntryRef = engine::AssetRef<Entry>;

  // IUpgradeConfig
  uint16_t Id() const override { return _id; }
  int32_t UnlockLevel() const override { return _unlockLevel; }
  float WeightChance() const override { return _weightChance; }
  // Both raise NotImplementedError.
  float Value() const override { throw NotImplementedError(std::string(_names.type) + ".Value"); }
  void SetValue(float) override { throw NotImplementedError(std::string(_names.type) + ".Value"); }

  // IPerkSet
  const std::string& Name() const override { return _name; }
  int32_t MaxLevel() const override { return static_cast<int32_t>(_levels.size()); }

 protected:
  struct Names {
    const char* type;          // the class, for NotImplementedError
    const char* kind;          // "perk", "weapon"
    const char* weightField;   // the weight's field name in content files
    const char* levelsField;   // the entries' field name
  };
  explicit LevelledSetConfig(Names names) : _names(names) {}

  // The shared fields, in the order content files list them.
  void LevelledFields(engine::Archive& a) {
    IdField(a, "_id", _id);
    a.Field("_name", _name);
    a.Field(_names.weightField, _weightChance);
    a.Field("_unlockLevel", _unlockLevel);
    a.Field(_names.levelsField, _levels);
  }

  void ValidateLevels(engine::AssetContext& context) {
    const std::string kind = _names.kind;
    for (size_t i = 0; i < _levels.size(); ++i) {
      if (_levels[i]) {
        _levels[i]->SetId(_id);
      } else {
        context.Error(std::string(_names.levelsField) + "[" + std::to_string(i) + "]",
                      "a " + kind + " level configuration is needed here");
      }
    }
    if (_levels.empty()) context.Error(_names.levelsField, "a " + kind + " set needs at least one level");
    if (_weightChance < 0) context.Error(_names.weightField, "a weight cannot be negative");
  }

  // The entry at index level (from 0, not clamped); std::out_of_range past
  // the last entry or at an empty one.
  const Entry& LevelAt(int32_t level) const {
    if (level < 0 || level >= MaxLevel() || !_levels[level])
      throw std::out_of_range(std::string(_names.kind) + " set \"" + _name + "\" has no level index " +
                              std::to_string(level));
    return *_levels[level];
  }

  const std::vector<EntryRef>& Levels() const { return _levels; }

 private:
  Names _names;
  uint16_t _id = 0;
  std::string _name;
  float _weightChance = 1;
  int32_t _unlockLevel = 1;
  std::vector<EntryRef> _levels;
};
