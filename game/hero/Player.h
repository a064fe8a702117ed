#pragma once
// The hero the player steers during a run. It owns the run state (health,
// experience, level, gold of this run, in a PlayerEntityData), moves its
// rigid body along the controls in the fixed step, lets each weapon work
// once per frame, regenerates once a second of game time, takes damage and
// dies once, gains levels from the hero's experience list, and keeps the
// weapons and perks picked up in this run. Whenever perks change it
// recomputes the attributes (configuration + global perks + run perks) and
// pushes them into the weapons and the magnet.
//
// The template (collider and rigid body on the root, a MagnetCollider child,
// a visual child with the animator, the two input components) also serves
// the menus as a display model with every component but the transforms
// removed, so creation needs none of the run's services: the run director
// hands them over with Setup and SetupInput right after instantiation.
//
// Contacts: a pick-up (layer Collectable) is collected when its contact with
// the hero begins; an enemy (layer Enemy) may hit on every step it touches.
// The hero has a solid body and a larger trigger; one pick-up meeting both
// is still one contact, and the trigger is the collider turned off at death.

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "game/combat/IHeroStatus.h"
#include "game/config/GameConfig.h"
#include "game/config/HeroConfig.h"
#include "game/config/IHeroConfigSource.h"
#include "game/config/PerkUpgradeData.h"
#include "game/config/UpgradeInfo.h"
#include "game/progress/HeroData.h"
#include "game/progress/PerkCommonData.h"

namespace engine {
class Animator;
class Collider;
class FloatingJoystick;
class Rigidbody;
}  // namespace engine
class AudioManager;
class CombinedControls;
class IPlayerControls;
class MagnetCollider;
class PlayerEntityData;
class PoolManager;
class VibrationManager;
class WeaponController;

class Player : public engine::Component, public IHeroConfigSource, public IHeroStatus {
 public:
  using PerkList = std::vector<std::shared_ptr<PerkUpgradeData>>;

  Player();
  ~Player() override;

  void Fields(engine::Archive& a) override;
  void Awake() override;
  void Start() override;
  void Update() override;
  void FixedUpdate() override;
  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerStay(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;

  // The run's services and the global perks bought in the store.
  void Setup(PoolManager* pool, AudioManager* audioManager, VibrationManager* vibrationManager,
             PerkList globalPerks);
  // Steering from the given on-screen joystick (may be null) and the keyboard.
  void SetupInput(engine::FloatingJoystick* joystick);

  // A weapon not held is added at level 1; one held goes up a level. Either
  // way its numbers take the attributes in force and its charges are full.
  void AddWeapon(std::shared_ptr<WeaponSetConfig> weapon);
  // A perk not held is added at level 1; one held goes up a level.
  void AddPerk(std::shared_ptr<PerkSetConfig> perk);
  // Gold of this run += the gold boost times value, truncated towards zero.
  void AddCurrency(int value);
  // HP += value, kept within 0..MaxHP; heard as an HP change, not as healing.
  void Heal(int value);
  // Damage after armour (the run director subtracts it); HP may go below 0.
  void TakeDamage(float value);
  // Recomputes the attributes from scratch and hands them to the weapons and the magnet.
  void UpdateHero();

  // Held perks first, then held weapons, each in order of acquisition.
  std::vector<PerkCommonData> GetCollectedPerks() const override;
  engine::Transform* HeroTransform() const override { return GetTransform(); }
  GameConfig::UpgradeInfoList GetAvailableUpgradesInfo() const;

  float HP() const;
  float MaxHP() const;
  float XP() const;
  // The experience needed to leave the current level (the largest float without a list).
  float MaxXP() const;
  float Armor() const;
  bool IsDead() const override;
  int Level() const;
  int SoftCurrency() const;
  engine::Vector3 LastNonZeroDirection() const;
  const HeroConfig* Config() const { return _config.Get(); }
  const HeroConfig* GetHeroConfig() const override { return _config.Get(); }

  const std::vector<WeaponController*>& WeaponControllers() const { return _weaponControllers; }
  // The upgrade data of every weapon held, in order (what the offer draw reads).
  std::vector<const IPerkUpgradeData*> WeaponUpgrades() const;
  const PerkList& HeroPerks() const { return _heroPerks; }
  const PerkList& GlobalPerks() const { return _globalPerks; }
  HeroData& GetHeroData() { return *_heroData; }
  PlayerEntityData& State() const;
  IPlayerControls* Controls() const;
  MagnetCollider* Magnet() const { return _magnet.Get(); }

  bool DisableWeapons = false;

  engine::Event<> OnDeath;
  engine::Event<float> OnHealed;
  engine::Event<float> OnHpChange;
  // (old level, new level, experience before the thresholds were taken off)
  engine::Event<int, int, float> OnLevelUp;
  engine::Event<float> OnXpChange;

 private:
  void HandleXpChange(float newXp);
  void HandleLevelChange(int level);
  void Regenerate();
  void ApplyFacing(float horizontal);
  void PlayFootsteps(bool moving);

  engine::AssetRef<HeroConfig> _config;
  std::vector<WeaponController*> _weaponControllers;
  PerkList _heroPerks;
  std::shared_ptr<CombinedControls> _input;
  engine::Ref<PoolManager> _pool;
  engine::Ref<engine::Collider> _collider;  // the trigger that meets pick-ups and enemies
  engine::Ref<engine::Rigidbody> _rb;
  engine::Ref<engine::Animator> _animator;
  std::shared_ptr<HeroData> _heroData;
  engine::Ref<MagnetCollider> _magnet;
  float _lastRegenTime = 0;
  engine::Vector3 _baseScale{1, 1, 1};
  PerkList _globalPerks;
  engine::Ref<AudioManager> _audioManager;
  engine::Ref<VibrationManager> _vibrationManager;

  // Pick-ups touching the hero, with the number of the hero's colliders each
  // touches; a contact begins when the first of them meets it.
  struct Touch {
    engine::Ref<engine::Collider> collider;
    int count = 0;
  };
  std::vector<Touch> _touching;
};
