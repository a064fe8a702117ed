/*
 * Runs the hero around one HeroData, which holds both the run state and the attributes. Awake
 * finds the parts and subscribes to the state's events; Setup and SetupInput must come before
 * Start, because the default weapon added there is given the pool and the input as they are at
 * that moment. From then on Update drives weapons and regeneration, FixedUpdate drives movement,
 * and the trigger callbacks drive pick-ups and enemy hits. Changes of experience and level come
 * back through the state's events into the handlers here, and AddPerk ends in UpdateHero, which
 * rebuilds the attributes.
 */
#include "game/hero/Player.h"

#include <algorithm>
#include <cmath>
#include <glm/gtx/norm.hpp>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Saturating.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Animator.h"
#include "game/combat/Collectable.h"
#include "game/combat/IContactAttacker.h"
#include "game/combat/MagnetCollider.h"
#include "game/combat/PlayerEntityData.h"
#include "game/foundation/LayerEnum.h"
#include "game/foundation/PoolManager.h"
#include "game/hero/CombinedControls.h"
#include "game/services/AudioManager.h"
#include "game/services/VibrationManager.h"
#include "game/weapons/WeaponController.h"

namespace {
constexpr float kZeroSqr = 1e-10f;  // squared length below which a vector counts as zero
}

// State and the getters dereference _heroData unchecked, so it exists from construction on, built
// without a configuration until Awake replaces it.
Player::Player() : _heroData(std::make_shared<HeroData>(NewHeroData(nullptr))) {}

Player::~Player() = default;

void Player::Fields(engine::Archive& a) { a.Field("_config", _config); }

void Player::Awake() {
  engine::GameObject* go = GetGameObject();
  _rb = go->GetComponent<engine::Rigidbody>();
  // The trigger is the collider that meets pick-ups and enemies; a hero
  // with a single collider uses that one.
  const auto colliders = go->GetComponents<engine::Collider>();
  for (engine::Collider* c : colliders) {
    if (c->IsTrigger()) {
      _collider = c;
      break;
    }
  }
  if (!_collider && !colliders.empty()) _collider = colliders.front();
  _animator = go->GetComponentInChildren<engine::Animator>(true);
  _magnet = go->GetComponentInChildren<MagnetCollider>(true);

  _weaponControllers.clear();
  _heroPerks.clear();
  // Must come before the subscriptions below: they belong to the state inside this new object, and
  // replacing it later would silence them.
  _heroData = std::make_shared<HeroData>(NewHeroData(_config.Shared()));
  // Kept as the unmirrored scale from which ApplyFacing works.
  if (_animator) _baseScale = _animator->GetTransform()->GetLocalScale();

  PlayerEntityData& state = State();
  state.OnHpChange.Add([this](float hp) { OnHpChange.Invoke(hp); });
  state.OnXpChange.Add(this, &Player::HandleXpChange);
  state.OnLevelChange.Add(this, &Player::HandleLevelChange);
  _lastRegenTime = engine::Time::GameTime();
}

void Player::Start() {
  if (_config) AddWeapon(_config->DefaultWeapon().Shared());
  // Runs after the default weapon is added, so that the weapon also receives attributes with the
  // global perks applied.
  UpdateHero();
}

void Player::Setup(PoolManager* pool, AudioManager* audioManager, VibrationManager* vibrationManager,
                   PerkList globalPerks) {
  _pool = pool;
  _audioManager = audioManager;
  _vibrationManager = vibrationManager;
  _globalPerks = std::move(globalPerks);
}

// Either input component may be missing; CombinedControls reads a null one as a device at rest.
void Player::SetupInput(engine::FloatingJoystick* joystick) {
  auto* keyboard = GetComponent<PlayerKeyBoardControls>();
  auto* stick = GetComponent<PlayerJoyStickControls>();
  if (stick) stick->SetJoyStick(joystick);
  _input = std::make_shared<CombinedControls>(stick, keyboard);
}

void Player::UpdateHero() {
  // Starting again from the defaults keeps perks applied by an earlier call from counting twice.
  _heroData->ResetToDefaultAttributes();
  for (const auto& perk : _globalPerks) {
    if (perk) _heroData->ApplyPerk(*perk);
  }
  for (const auto& perk : _heroPerks) {
    if (perk) _heroData->ApplyPerk(*perk);
  }
  for (WeaponController* weapon : _weaponControllers) weapon->ApplyHeroData(*_heroData);
  if (_magnet) _magnet->SetRadiusModifier(_heroData->Attributes()->MagnetRadiusMod());
}

void Player::Update() {
  if (IsDead()) return;
  // Switches off the weapons only; regeneration below goes on.
  if (!DisableWeapons) {
    for (WeaponController* weapon : _weaponControllers) weapon->Process();
  }
  Regenerate();
}

void Player::Regenerate() {
  const float now = engine::Time::GameTime();
  // More than a full second must have passed, and the timer then restarts from now without
  // carrying the excess. After a tick at 10.0, a frame at 11.0 does nothing, one at 11.02 ticks,
  // and the next tick comes after 12.02.
  if (!(now - _lastRegenTime > 1.0f)) return;
  _lastRegenTime = now;
  const float regen = _heroData->Attributes()->HpRegenirationBase();
  // Decided before HP is written, since the write may fill it up. OnHealed reports the whole
  // regen: with HP 99.5 of 100 and regen 2, HP becomes 100 and the event carries 2.
  const bool heals = HP() != MaxHP() && regen > 0;
  // Written on every tick: the change is heard once a second even when HP
  // stays, and a health pack's surplus over the maximum is taken back here.
  State().SetHp(std::clamp(HP() + regen, 0.0f, std::max(MaxHP(), 0.0f)));
  if (heals) OnHealed.Invoke(regen);
}

void Player::FixedUpdate() {
  if (IsDead()) return;
  const engine::Vector3 raw = _input ? _input->Direction() : engine::Vector3(0, 0, 0);
  // Unit length makes the speed depend on the attributes alone.
  const engine::Vector3 dir = engine::SafeNormalize(raw);
  // GlobalDirection holds what the last Direction call chose, so this has to follow the read
  // above. The device's x is used, not the world's, so facing follows left and right on the
  // screen.
  ApplyFacing(_input ? _input->GlobalDirection().x : 0.0f);
  const bool moving = glm::length2(dir) >= kZeroSqr;
  if (_animator) _animator->SetBool("IsMoving", moving);

  const AttributesData& a = *_heroData->Attributes();
  const engine::Vector3 velocity = dir * a.MovingSpeedBase() * a.MovingSpeedMod();
  if (_rb) {
    // Compares the body's present velocity with the coming one, so it must be read before
    // SetVelocity. Footsteps start or stop only on the step where rest and motion change over.
    const bool wasMoving = glm::length2(_rb->GetVelocity()) >= kZeroSqr;
    const bool willMove = glm::length2(velocity) >= kZeroSqr;
    if (!wasMoving && willMove && _audioManager) _audioManager->PlayFootsteps();
    if (wasMoving && !willMove && _audioManager) _audioManager->StopFootsteps();
    _rb->SetVelocity(velocity);
  }
}

void Player::ApplyFacing(float horizontal) {
  // The pictures face left; heading right mirrors the visual.
  if (!_animator || horizontal == 0) return;
  // Mirroring the base scale rather than the current one keeps repeated steps from flipping the
  // picture back and forth. A horizontal of 0 leaves the last facing in place.
  engine::Vector3 scale = _baseScale;
  if (horizontal > 0) scale.x = -scale.x;
  _animator->GetTransform()->SetLocalScale(scale);
}

// Turns an experience total into levels. If levels 1, 2 and 3 need 10, 15 and 20, a total of 30 at
// level 1 leaves 20 at level 2, then 5 at level 3, and OnLevelUp gets (1, 3, 30). OnXpChange is
// not raised on that path.
void Player::HandleXpChange(float newXp) {
  if (newXp < MaxXP()) {
    OnXpChange.Invoke(newXp);
    return;
  }
  PlayerEntityData& state = State();
  const int oldLevel = Level();
  float x = newXp;
  // A need that is not above 0, or an endless total, would never let the loop end.
  for (float need = MaxXP(); need > 0 && std::isfinite(x) && x - need >= 0; need = MaxXP()) {
    x -= need;
    // MaxXP depends on the level, so the loop's next need is that of the level just reached.
    state.SetLevel(state.Level() + 1);
  }
  // A setter that raises the experience event would lead straight back into this handler.
  state.SetXpWitoutEvent(x);
  OnLevelUp.Invoke(oldLevel, Level(), newXp);
}

// A missing configuration, common configuration, prefab or root simply means no effect.
void Player::HandleLevelChange(int) {
  const HeroCommonConfig* common = _config ? _config->CommonConfig().Get() : nullptr;
  const engine::Template* effect = common ? common->LevelUpEffectPrefab().Get() : nullptr;
  // The effect removes itself; the hero never destroys what it made.
  if (effect && effect->Root()) engine::Instantiate(effect->Root(), GetTransform());
}

void Player::TakeDamage(float value) {
  if (IsDead()) return;
  PlayerEntityData& state = State();
  state.SetHp(state.Hp() - value);
  // The HP change above is heard before the dead flag is set, and a listener may deal damage
  // itself; checking the flag again keeps death to a single time.
  if (state.Hp() <= 0 && !state.IsDead()) {
    // Set before OnDeath, so that a listener calling TakeDamage returns at once.
    state.SetIsDead(true);
    if (_animator) _animator->SetTrigger("Die");
    if (_collider) _collider->SetEnabled(false);
    // The fixed step no longer steers a dead hero: it stops where it fell,
    // and its footsteps with it, instead of gliding on at its last speed.
    if (_rb) _rb->SetVelocity(engine::Vector3(0, 0, 0));
    if (_audioManager) _audioManager->StopFootsteps();
    OnDeath.Invoke();
  }
  // Reached by the killing blow too, after OnDeath has been raised.
  if (_audioManager) _audioManager->PlayDamageTaken();
  if (_vibrationManager) _vibrationManager->VibrateLow();
}

void Player::Heal(int value) {
  // The upper bound is kept at 0 or more because std::clamp requires its low bound not to exceed
  // its high one.
  State().SetHp(std::clamp(HP() + static_cast<float>(value), 0.0f, std::max(MaxHP(), 0.0f)));
}

void Player::AddCurrency(int value) {
  // Example: a boost of 1.5 on 5 gold gives 7.5, which adds 7. The saturating steps hold the total
  // at the int limit instead of overflowing.
  const float boosted = _heroData->Attributes()->GoldBoosMod() * static_cast<float>(value);
  State().SetSoftCurrency(engine::SaturatingAdd(SoftCurrency(), engine::SaturatingCast<int>(boosted)));
}

void Player::AddPerk(std::shared_ptr<PerkSetConfig> perk) {
  if (!perk) return;
  // Perks are matched by id, so two config objects with the same id count as one perk.
  auto held = std::find_if(_heroPerks.begin(), _heroPerks.end(),
                           [&](const auto& p) { return p && p->Id() == perk->Id(); });
  if (held != _heroPerks.end()) {
    (*held)->SetLevel((*held)->Level() + 1);
  } else {
    _heroPerks.push_back(std::make_shared<PerkUpgradeData>(perk));
  }
  UpdateHero();
}

void Player::AddWeapon(std::shared_ptr<WeaponSetConfig> weapon) {
  if (!weapon) return;
  WeaponController* controller = nullptr;
  for (WeaponController* w : _weaponControllers) {
    if (w->Id() == weapon->Id()) {
      controller = w;
      break;
    }
  }
  if (controller) {
    controller->LevelUp();
  } else {
    controller = GetGameObject()->AddComponent<WeaponController>();
    controller->Setup(weapon, _pool.Get(), _input, GetTransform());
    _weaponControllers.push_back(controller);
  }
  // Done for new and levelled weapons alike; otherwise the weapon would wait for the next
  // UpdateHero to get the attributes.
  controller->ApplyHeroData(*_heroData);
  controller->EndReloading();
}

std::vector<PerkCommonData> Player::GetCollectedPerks() const {
  std::vector<PerkCommonData> out;
  for (const auto& perk : _heroPerks) {
    if (!perk) continue;
    // The owned level's entry, clamped into the set like the attributes it gives.
    const PerkConfig* entry = perk->CurrentPerk();
    const std::string name = perk->PerkSet() ? perk->PerkSet()->Name() : std::string();
    out.emplace_back(perk, entry ? entry->Icon() : std::string(), name,
                     entry ? entry->Description() : std::string(), perk->Level());
  }
  // Weapons follow the same pattern as perks: a missing level entry gives empty texts, while a
  // weapon without upgrade data is left out.
  for (const WeaponController* weapon : _weaponControllers) {
    const auto& data = weapon->UpgradeData();
    if (!data) continue;
    const BaseWeaponConfig* level = data->CurrentPerk();
    const std::string name = data->WeaponSet() ? data->WeaponSet()->Name() : std::string();
    out.emplace_back(data, level ? level->WeaponIcon() : std::string(), name,
                     level ? level->Description() : std::string(), data->Level());
  }
  return out;
}

GameConfig::UpgradeInfoList Player::GetAvailableUpgradesInfo() const {
  GameConfig::UpgradeInfoList out;
  for (const auto& perk : _heroPerks) {
    if (perk) out.push_back(std::make_shared<UpgradeInfo>(perk->PerkSet(), perk.get()));
  }
  for (const WeaponController* weapon : _weaponControllers) {
    const auto& data = weapon->UpgradeData();
    if (data) out.push_back(std::make_shared<UpgradeInfo>(data->WeaponSet(), data.get()));
  }
  return out;
}

// The pointers are borrowed: the weapons' upgrade data keeps its owners, so the result should not
// be stored beyond them.
std::vector<const IPerkUpgradeData*> Player::WeaponUpgrades() const {
  std::vector<const IPerkUpgradeData*> out;
  for (const WeaponController* weapon : _weaponControllers) {
    if (weapon->UpgradeData()) out.push_back(weapon->UpgradeData().get());
  }
  return out;
}

void Player::OnTriggerEnter(engine::Collider& other) {
  if (other.GetGameObject()->GetLayer() != static_cast<int>(LayerEnum::Collectable)) return;
  // Drops contacts whose collider no longer exists, which an exit may not have cleared.
  std::erase_if(_touching, [](const Touch& t) { return !t.collider; });
  auto it = std::find_if(_touching.begin(), _touching.end(), [&](const Touch& t) { return t.collider.Get() == &other; });
  if (it != _touching.end()) {
    ++it->count;  // the same pick-up meeting the hero's other collider
    return;
  }
  // Recorded before the checks below, so that the count matches later exits. With body and trigger
  // both touching, the count goes 1, 2, then 1, 0 on leaving; only the first meeting collects, and
  // after 0 a new contact can begin.
  _touching.push_back({engine::Ref<engine::Collider>(&other), 1});
  if (IsDead()) return;
  Collectable* collectable = other.GetGameObject()->GetComponent<Collectable>();
  if (!collectable || !collectable->IsEnabled()) return;
  collectable->Collect(*_heroData);
  if (_vibrationManager) _vibrationManager->VibrateLow();
}

void Player::OnTriggerExit(engine::Collider& other) {
  // No layer check is needed: a collider that was not recorded is not found and is ignored.
  auto it = std::find_if(_touching.begin(), _touching.end(), [&](const Touch& t) { return t.collider.Get() == &other; });
  if (it != _touching.end() && --it->count <= 0) _touching.erase(it);
}

void Player::OnTriggerStay(engine::Collider& other) {
  if (IsDead() || other.GetGameObject()->GetLayer() != static_cast<int>(LayerEnum::Enemy)) return;
  // The attacker may sit on a parent of the collider's object. No hit timing is kept here;
  // TryHitPlayer is called on each stay callback.
  if (auto* enemy = other.GetGameObject()->GetComponentInParent<IContactAttacker>()) enemy->TryHitPlayer();
}

PlayerEntityData& Player::State() const { return *_heroData->CurrentState(); }
IPlayerControls* Player::Controls() const { return _input.get(); }
float Player::HP() const { return State().Hp(); }
float Player::MaxHP() const { return _heroData->Attributes()->MaxHealthBase(); }
float Player::XP() const { return State().Xp(); }
// Without a list the need is practically out of reach, so HandleXpChange just passes experience on
// and the level stays.
float Player::MaxXP() const {
  const XPListConfig* list = _config ? _config->MaxXps().Get() : nullptr;
  return list ? list->XPByLevel(Level()) : std::numeric_limits<float>::max();
}
float Player::Armor() const { return _heroData->Attributes()->ArmorBase(); }
bool Player::IsDead() const { return State().IsDead(); }
int Player::Level() const { return State().Level(); }
int Player::SoftCurrency() const { return State().SoftCurrency(); }
engine::Vector3 Player::LastNonZeroDirection() const {
  // Without input this matches the starting value in CombinedControls, so callers get a non-zero
  // direction.
  return _input ? _input->LastNotZeroDirection() : engine::Vector3(0, 0, 1);
}
