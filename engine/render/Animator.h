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
// A frame is written to the sprite renderer when the pose moves to another
// frame (or enters a state, or the atlas is loaded again), not at every
// advance; tracks are written at every advance.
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
  void SetSpeed(float speed);
  AnimatorUpdateMode GetUpdateMode() const { return _updateMode; }

  // Back to the initial state: parameters at their defaults, triggers clear,
  // every animated value as it was, the default state from its start.
  void Rebind();
  // Jumps to a state (its events at the start time fire on the next advance).
  void Play(const std::string& state, float normalizedTime = 0);

  const std::string& GetCurrentStateName() const;
  bool IsInState(const std::string& state) const { return GetCurrentStateName() == state; }
  // Seconds since the current state began (its own clock, speed applied).
  float GetStateTime() const { return CurrentTime(); }
  // Share of the state's length played; past 1 a looping state has wrapped.
  float GetNormalizedTime() const;

  // Moves the animation on by deltaTime seconds (before `speed`).
  void Advance(float deltaTime);
  // Advances every enabled animator by the frame's delta (real time for
  // UnscaledTime ones), as many Advance calls would: the render system's
  // walk after Update.
  static void AdvanceAll(float deltaTime, float unscaledDeltaTime);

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

  // The part of an enabled animator that AdvanceAll reads, one per entry of
  // the registry and in its order, packed so that the walk over thousands
  // of animators stays in the cache. Quiet (see TrySleep): the animator's
  // clock is `time` here, and the rest are copies that nothing can change
  // until a frame boundary or a call that wakes the animator.
  struct Clock {
    Animator* animator = nullptr;
    float time = 0;
    float speed = 1;
    float stateSpeed = 1;
    float length = 0;
    float fps = 10;
    int frameCount = 0;
    int shownFrame = -1;
    float wakeExit = 0;  // wakes once time / length reaches it (exit times)
    uint64_t generation = 0;
    // The state's sprites by frame (frameCount of them, or null) and the
    // renderer they go to: a frame boundary crossed while quiet is shown
    // from here, without a look at the animator itself.
    const Sprite* const* frames = nullptr;
    Ref<SpriteRenderer> renderer;
    bool loop = true;
    bool unscaled = false;
    bool quiet = false;
  };

  static ComponentRegistry<Animator>& Registry();
  static std::vector<Clock>& Clocks();
  void Enlist();
  void Delist();
  // The state's clock, wherever it lives now.
  float CurrentTime() const;
  // Takes the clock back from a quiet Clock: every call that reads or
  // changes the animator's state does this first.
  void Wake();
  // Hands the clock to the Clock when nothing but time can change.
  void TrySleep();
  void Bind();
  void PrepareFrames(int state);
  void EnterState(int state, float time);
  bool Conditions(const AnimatorTransition& t) const;
  // Conditions without the exit time.
  bool ParametersHold(const AnimatorTransition& t) const;
  bool TryTransitions();
  void FireEvents(float from, float to);
  void ApplyPose();
  void RestoreSaved();
  static void WriteSlot(const Slot& slot, float value);
  static bool ReadSlot(const Slot& slot, float& value);
  int Param(const std::string& name) const;
  std::string ControllerName() const;
  SpriteRenderer* TargetRenderer();
  // TargetRenderer, kept from the first look after binding.
  SpriteRenderer* FrameRenderer();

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
  int _shownFrame = -1;            // of the current state, on the renderer; -1: none yet
  uint64_t _shownGeneration = 0;   // its state's framesGeneration then
  Ref<SpriteRenderer> _frameRenderer;
  // A parameter was set, or a state entered, since TryTransitions last
  // found nothing to fire.
  bool _transitionsStale = true;
  // The current state's numbers that every advance reads, copied from its
  // StateBinding once it is prepared, so that a quiet advance (the same
  // frame, no tracks or events, nothing that could fire) reads the animator
  // alone. Belongs to `state` at sprite library `generation`.
  struct Pose {
    int state = -1;
    uint64_t generation = 0;
    float length = 0;
    float fps = 10;
    int frameCount = 0;
    bool loop = true;
    bool tracks = false;
    bool events = false;
    bool timedTransitions = false;  // some transition of the state or any-state has an exit time
  };
  Pose _pose;
  int32_t _slot = -1;
};

}  // namespace engine

HF_ENUM_NAMES(engine::AnimatorUpdateMode, {engine::AnimatorUpdateMode::Normal, "Normal"},
              {engine::AnimatorUpdateMode::UnscaledTime, "UnscaledTime"});
