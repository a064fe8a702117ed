#pragma once
// Plays an AnimatorController on its object: holds the parameter values and
// the current state, moves through the transitions, shows the state's frames
// on the sprite renderer, writes its property tracks and calls the operations
// of its events (see AnimationEvents). The render system advances every
// enabled animator once per frame, after Update, by the frame delta (scaled,
// or real time with updateMode UnscaledTime) times `speed`.
//
// Order within one advance: at most one transition (any-state transitions
// first, then those of the current state, each list in order; the triggers a
// transition tests are used up when it fires), then the clock moves, then
// the events passed on the way fire, then the pose of the new time is
// written. Entering a state starts it at time 0 and first puts back the
// values every animated property had before the animator touched it, so a
// state leaves no trace in the next one.
//
// Triggers stay set until a transition uses them or ResetTrigger. Enabling
// the animator again (a pooled object taken out again) starts it over as
// Rebind does, unless keepStateOnDisable is set.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"  // complete before Archive.h reads object references
#include "engine/core/Archive.h"
#include "engine/core/Component.h"
#include "engine/render/AnimatorController.h"
#include "engine/render/ComponentRegistry.h"

namespace engine {

class SpriteRenderer;
class Transform;
struct Sprite;

enum class AnimatorUpdateMode { Normal, UnscaledTime };

class Animator : public Component {
 public:
  ~Animator() override;
  void Fields(Archive& a) override;
  void OnEnable() override;
  void OnDisable() override;

  void SetController(AssetRef<AnimatorController> controller);
  const AnimatorController* GetController() const { return _controller.Get(); }

  void SetBool(const std::string& name, bool value);
  bool GetBool(const std::string& name) const;
  void SetTrigger(const std::string& name);
  void ResetTrigger(const std::string& name);
  void SetFloat(const std::string& name, float value);
  float GetFloat(const std::string& name) const;
  void SetInteger(const std::string& name, int value);
  int GetInteger(const std::string& name) const;

  float GetSpeed() const { return _speed; }
  void SetSpeed(float speed) { _speed = speed < 0 ? 0 : speed; }
  AnimatorUpdateMode GetUpdateMode() const { return _updateMode; }

  // Back to the initial state: parameters at their defaults, triggers clear,
  // every animated value as it was, the default state from its start.
  void Rebind();
  // Jumps to a state (its events at the start time fire on the next advance).
  void Play(const std::string& state, float normalizedTime = 0);

  const std::string& GetCurrentStateName() const;
  bool IsInState(const std::string& state) const { return GetCurrentStateName() == state; }
  // Seconds since the current state began (its own clock, speed applied).
  float GetStateTime() const { return _time; }
  // Share of the state's length played; past 1 a looping state has wrapped.
  float GetNormalizedTime() const;

  // Moves the animation on by deltaTime seconds (before `speed`).
  void Advance(float deltaTime);

  static const std::vector<Animator*>& AllAnimators() { return Registry().Items(); }

 private:
  // Where a track writes: kind of value, its owner and which part of it.
  enum class Target { None, Position, Scale, Rotation, Color, MaterialFloat };
  // Weak handles: a child may be destroyed while the animator lives.
  struct Slot {
    Target target = Target::None;
    Ref<Transform> transform;
    Ref<SpriteRenderer> renderer;
    int axis = 0;        // x/y/z or r/g/b/a
    int material = -1;   // property id
    bool operator==(const Slot& o) const {
      return target == o.target && transform.Get() == o.transform.Get() && renderer.Get() == o.renderer.Get() &&
             axis == o.axis && material == o.material;
    }
  };
  struct TrackBinding {
    const AnimatorTrack* track = nullptr;
    Slot slot;
  };
  struct EventTime {
    float time = 0;
    const AnimatorEventKey* key = nullptr;
  };
  struct StateBinding {
    std::vector<std::string> frameNames;
    std::vector<const Sprite*> frames;
    uint64_t framesGeneration = 0;  // sprite library generation of `frames`
    bool framesReady = false;       // atlas animation expanded
    float fps = 10;
    bool loop = true;
    float length = 0;
    std::vector<TrackBinding> tracks;
    std::vector<EventTime> events;
  };
  struct SavedValue {
    Slot slot;
    float value = 0;
  };

  static ComponentRegistry<Animator>& Registry();
  void Bind();
  void PrepareFrames(int state);
  void EnterState(int state, float time);
  bool Conditions(const AnimatorTransition& t) const;
  bool TryTransitions();
  void FireEvents(float from, float to);
  void ApplyPose();
  void RestoreSaved();
  static void WriteSlot(const Slot& slot, float value);
  static bool ReadSlot(const Slot& slot, float& value);
  int Param(const std::string& name) const;
  std::string ControllerName() const;
  SpriteRenderer* TargetRenderer();

  AssetRef<AnimatorController> _controller;
  float _speed = 1.0f;
  AnimatorUpdateMode _updateMode = AnimatorUpdateMode::Normal;
  Ref<SpriteRenderer> _spriteRenderer;  // empty: the one on this object or below
  bool _keepStateOnDisable = false;

  std::vector<float> _values;  // one per parameter; bools and triggers 0 or 1
  int _state = -1;
  float _time = 0;
  bool _entered = false;  // the state began in this advance: events at its start time are due
  bool _bound = false;
  const AnimatorController* _boundTo = nullptr;
  std::vector<StateBinding> _states;
  std::vector<SavedValue> _saved;
  int32_t _slot = -1;
};

}  // namespace engine

HF_ENUM_NAMES(engine::AnimatorUpdateMode, {engine::AnimatorUpdateMode::Normal, "Normal"},
              {engine::AnimatorUpdateMode::UnscaledTime, "UnscaledTime"});
