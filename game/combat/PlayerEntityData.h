#pragma once
// The hero's live state during a run: the hit points and death flag of every
// entity, plus level, experience and the gold earned in this run. Every
// setter raises its change event with the new value (also when unchanged);
// XpWitoutEvent writes the same experience silently, for the level-up that
// takes the thresholds off.

#include <memory>

#include "engine/core/Event.h"
#include "game/combat/EntityData.h"
#include "game/config/HeroConfig.h"
#include "game/progress/HeroData.h"

class PlayerEntityData : public EntityData {
 public:
  // Experience 0, level 1 and gold 0, set through the raising setters
  // (nothing has subscribed yet, so nothing is heard).
  explicit PlayerEntityData(float hp);

  engine::Event<float> OnXpChange;
  engine::Event<int> OnLevelChange;
  // Raised with the new gold as a float; nothing in the game listens.
  engine::Event<float> OnSoftCurrencyChange;

  int Level() const { return _level; }
  void SetLevel(int level);
  float Xp() const { return _xp; }
  void SetXp(float xp);
  float XpWitoutEvent() const { return _xp; }
  void SetXpWitoutEvent(float xp) { _xp = xp; }
  int SoftCurrency() const { return _softCurrency; }
  void SetSoftCurrency(int value);

 private:
  int _level = 1;
  float _xp = 0;
  int _softCurrency = 0;
};

// A hero's run data with a fresh live state at its starting maximum health
// (the default attributes' without a configuration).
HeroData NewHeroData(std::shared_ptr<HeroConfig> config);
