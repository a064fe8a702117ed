/*
 * Plays an AnimatorController's states on a game object: transitions follow the parameters, the
 * state's clock moves, events fire, and a sprite frame and track values are written out. Bind
 * resolves the controller against the object and enters the default state; Advance then does one
 * step. AdvanceAll drives the enabled animators. One whose state has neither events nor tracks can
 * go quiet: its time and shown frame then live in a Clock at the same index as its registry slot,
 * and Wake must copy them back before other code relies on the members.
 */
#include "engine/render/Animator.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/AnimationEvents.h"
#include "engine/render/SpriteLibrary.h"
#include "engine/render/SpriteRenderer.h"

namespace engine {

namespace {

// Warns once per distinct text, so a per-frame mistake does not flood the log.
void WarnOnce(const std::string& text) {
  static std::set<std::string> seen;
  if (seen.insert(text).second) Log::Warning(text);
}

// Linear interpolation over keys with time in x and value in y, sorted by time; outside the range
// the end values hold. Keys (0, 10) and (2, 20) at t = 0.5 give 10 + 10 * 0.25 = 12.5.
float Sample(const std::vector<Vector2>& keys, float t) {
  if (keys.empty()) return 0;
  if (t <= keys.front().x) return keys.front().y;
  if (t >= keys.back().x) return keys.back().y;
  // The two returns above leave t strictly between the first and last key, so the search can
  // return neither begin nor end and the key before it exists.
  auto it = std::upper_bound(keys.begin(), keys.end(), t, [](float v, const Vector2& k) { return v < k.x; });
  const Vector2& b = *it;
  const Vector2& a = *(it - 1);
  const float span = b.x - a.x;
  return span <= 0 ? b.y : a.y + (b.y - a.y) * ((t - a.x) / span);
}

}  // namespace

std::string Animator::ControllerName() const {
  if (!_controller.Path().empty()) return _controller.Path();
  if (_controller && !_controller->Path().empty()) return _controller->Path();
  return "(animator made in code)";
}

ComponentRegistry<Animator>& Animator::Registry() {
  static ComponentRegistry<Animator> registry;
  return registry;
}

std::vector<Animator::Clock>& Animator::Clocks() {
  static std::vector<Clock> clocks;
  return clocks;
}

// The new Clock is appended just as the registry hands out the slot. _slot indexes both lists, so
// they must keep the same length and order.
void Animator::Enlist() {
  if (_slot >= 0) return;
  Registry().Add(this, _slot);
  Clock c;
  c.animator = this;
  Clocks().push_back(c);
}

void Animator::Delist() {
  if (_slot < 0) return;
  // Brings the time and shown frame home before the Clock is dropped; an animator that keeps its
  // state while disabled resumes from them.
  Wake();
  // The registry moves its last entry into the hole; the clocks follow.
  std::vector<Clock>& clocks = Clocks();
  // For the last animator this copies the entry onto itself, and pop_back then removes it.
  clocks[static_cast<size_t>(_slot)] = clocks.back();
  clocks.pop_back();
  Registry().Remove(_slot);
}

Animator::~Animator() { Delist(); }

// While the animator is quiet, _time still holds the moment it fell asleep, so the running time is
// read from the Clock.
float Animator::CurrentTime() const {
  if (_slot >= 0) {
    const Clock& c = Clocks()[static_cast<size_t>(_slot)];
    if (c.quiet) return c.time;
  }
  return _time;
}

// Safe to call at any time: without a slot, or when already awake, nothing changes.
// _shownGeneration needs no copying back, because a quiet clock only moves while the library's
// generation is the one it slept with.
void Animator::Wake() {
  if (_slot < 0) return;
  Clock& c = Clocks()[static_cast<size_t>(_slot)];
  if (!c.quiet) return;
  _time = c.time;
  _shownFrame = c.shownFrame;
  c.quiet = false;
}

void Animator::TrySleep() {
  // Quiet: nothing but the clock can change until a frame boundary, so the
  // render system's walk advances it alone (see AdvanceAll).
  if (_slot < 0 || !_bound || _state < 0 || _transitionsStale || _entered) return;
  // Events and tracks need work between frame boundaries too, so a state that has either stays
  // awake.
  if (_pose.state != _state || _pose.events || _pose.tracks) return;
  const AnimatorController* c = _controller.Get();
  SpriteLibrary* lib = SpriteLibrary::Current();
  if (!c || c != _boundTo || !lib || _pose.generation != lib->Generation()) return;
  // A state with frames must have shown one first. When no renderer was found _shownFrame stays
  // -1, so the animator stays awake and ApplyPose searches again on each advance.
  if (_pose.frameCount > 0 && (_shownFrame < 0 || _shownGeneration != _pose.generation)) return;
  // The last look found no transition to fire and the parameters stand
  // still, so only an exit time can still be reached: the earliest of those
  // whose conditions hold wakes the animator (TryTransitions then decides).
  float wake = std::numeric_limits<float>::infinity();
  // With held exit times of 0.9 and 0.5 on a 2 second state, wake is 0.5 and the animator wakes at
  // 1 second. The clock has moved since TryTransitions last looked, so wake may already be behind
  // it; AdvanceAll then goes through Advance on its next step.
  if (_pose.timedTransitions && _pose.length > 0) {
    auto consider = [&](const AnimatorTransition& t) {
      if (t.hasExitTime && ParametersHold(t)) wake = std::min(wake, t.exitTime);
    };
    for (const AnimatorTransition& t : c->AnyStateTransitions()) {
      // The same filter as in TryTransitions; without it a transition that can never be taken
      // would keep waking the animator.
      if (t.target >= 0 && (t.target != _state || t.canTransitionToSelf)) consider(t);
    }
    for (const AnimatorTransition& t : c->States()[_state].transitions) {
      if (t.target >= 0) consider(t);
    }
  }
  Clock& k = Clocks()[static_cast<size_t>(_slot)];
  k.wakeExit = wake;
  k.time = _time;
  k.speed = _speed;
  k.stateSpeed = std::max(0.0f, c->States()[_state].speed);
  k.length = _pose.length;
  k.fps = _pose.fps;
  k.frameCount = _pose.frameCount;
  k.shownFrame = _shownFrame;
  k.generation = _pose.generation;
  const StateBinding& sb = _states[_state];
  // k.frames points straight into the binding's vector, so whatever rebuilds that vector must wake
  // the animator first, as Rebind, Play and Advance do. It stays null unless every frame was
  // looked up in the current generation, and null sends AdvanceAll to ApplyPose.
  const bool resolved = static_cast<int>(sb.frames.size()) == _pose.frameCount && sb.framesGeneration == _pose.generation;
  k.frames = resolved && _pose.frameCount > 0 ? sb.frames.data() : nullptr;
  k.renderer = _frameRenderer;
  k.loop = _pose.loop;
  k.unscaled = _updateMode == AnimatorUpdateMode::UnscaledTime;
  k.quiet = true;
}

// Negative speeds become 0, so time does not run backwards. Speed has no part in choosing a
// transition, so the Clock's copy is updated without waking the animator.
void Animator::SetSpeed(float speed) {
  _speed = speed < 0 ? 0 : speed;
  if (_slot >= 0) Clocks()[static_cast<size_t>(_slot)].speed = _speed;
}

void Animator::AdvanceAll(float deltaTime, float unscaledDeltaTime) {
  // input: the frame's scaled and real deltas
  // in/out state: every enabled animator; a quiet one's clock lives in its
  //   Clock until something wakes it
  // output: the frames shown, the events fired, the tracks written
  SpriteLibrary* lib = SpriteLibrary::Current();
  // When the library's generation changes, quiet clocks no longer match it; their animators go
  // through Advance, where PrepareFrames looks the sprites up again.
  const uint64_t generation = lib ? lib->Generation() : 0;
  // By index, re-reading the list: an animation event may enable or disable
  // animators (a removal moves the last animator into the hole).
  std::vector<Clock>& clocks = Clocks();
  for (size_t i = 0; i < clocks.size(); ++i) {
    Clock& k = clocks[i];
    const float dt = k.unscaled ? unscaledDeltaTime : deltaTime;
    Animator* a = k.animator;
    // An exit time reached wakes it before the clock moves, as Advance
    // looks at the transitions first.
    if (k.quiet && k.generation == generation && !(k.length > 0 && !(k.time / k.length < k.wakeExit))) {
      // The same sums as Advance and ApplyPose, on the copies.
      k.time += std::max(0.0f, dt) * k.speed * k.stateSpeed;
      // Without frames there is nothing to show, but the time still has to run for exit times and
      // GetNormalizedTime.
      if (k.frameCount == 0) continue;
      float t = k.time;
      if (k.length > 0) t = k.loop ? std::fmod(k.time, k.length) : std::min(k.time, k.length);
      // The small addition keeps a product such as 2.99999 from falling back to frame 2. Four
      // frames at 10 fps, looping over 0.4 seconds, at time 0.95: 0.15 is left after the wrap,
      // 0.15 * 10 = 1.5, so frame 1.
      const int idx = std::clamp(static_cast<int>(std::floor(t * k.fps + 1e-4f)), 0, k.frameCount - 1);
      if (idx == k.shownFrame) continue;
      // As ApplyPose shows a frame: the resolved sprite on the renderer
      // found before; anything else takes the animator's own way.
      if (k.frames && k.frames[idx]) {
        if (SpriteRenderer* r = k.renderer.Get()) {
          r->SetSprite(k.frames[idx]);
          k.shownFrame = idx;
          continue;
        }
      }
      // Wake comes first because ApplyPose reads _time and _shownFrame from the animator, and
      // TrySleep then refills the Clock with what ApplyPose changed.
      a->Wake();
      a->ApplyPose();
      a->TrySleep();
      continue;
    }
    // The mode is asked of the animator itself, since k.unscaled is filled in only when it goes to
    // sleep.
    a->Advance(a->GetUpdateMode() == AnimatorUpdateMode::UnscaledTime ? unscaledDeltaTime : deltaTime);
    // If B disables itself in the list A, B, C, D, then D moves to index 1; stepping back lets D
    // have its turn this frame. At index 0 the unsigned value wraps, and the loop's increment
    // brings it back to 0.
    if (i < clocks.size() && clocks[i].animator != a) --i;
  }
}

void Animator::Fields(Archive& a) {
  a.Field("controller", _controller);
  a.Field("speed", _speed).Min(0.0f);
  a.Field("updateMode", _updateMode);
  a.Field("spriteRenderer", _spriteRenderer);
  a.Field("keepStateOnDisable", _keepStateOnDisable);
}

void Animator::OnEnable() {
  Enlist();
  // An animator that keeps its state goes on where Delist left it, provided it is still bound;
  // otherwise it starts again from the default state.
  if (!_keepStateOnDisable || !_bound) Rebind();
}

void Animator::OnDisable() { Delist(); }

void Animator::SetController(AssetRef<AnimatorController> controller) {
  Wake();
  // The old controller's properties go back to their saved values while its bindings still exist.
  // On an inactive animator _bound stays false, which makes OnEnable bind the new controller.
  if (_bound) RestoreSaved();
  _bound = false;
  _controller = std::move(controller);
  if (IsActiveAndEnabled()) Rebind();
}

SpriteRenderer* Animator::FrameRenderer() {
  if (SpriteRenderer* r = _frameRenderer.Get()) return r;
  SpriteRenderer* r = TargetRenderer();
  _frameRenderer = r;
  return r;
}

// The assigned renderer wins, then one on the animator's own object, then one found among its
// children.
SpriteRenderer* Animator::TargetRenderer() {
  if (SpriteRenderer* r = _spriteRenderer.Get()) return r;
  GameObject* go = GetGameObject();
  if (!go) return nullptr;
  if (auto* r = go->GetComponent<SpriteRenderer>()) return r;
  return go->GetComponentInChildren<SpriteRenderer>(true);
}

// Returns the parameter's index in _values, which Bind fills in the controller's parameter order,
// or -1 after a warning. Before binding _values is empty, so every name is refused: setters then
// change nothing and getters give false or 0.
int Animator::Param(const std::string& name) const {
  const AnimatorController* c = _controller.Get();
  const int i = c ? c->ParameterIndex(name) : -1;
  if (i < 0 || i >= static_cast<int>(_values.size())) {
    WarnOnce("Animator on " + (GetGameObject() ? GetGameObject()->GetName() : GetName()) + ": " +
             (c ? ControllerName() : std::string("no controller")) + " has no parameter \"" + name + "\"");
    return -1;
  }
  return i;
}

void Animator::SetBool(const std::string& name, bool value) {
  // The setters wake the animator because wakeExit was worked out from the old parameter values;
  // the stale mark makes the next Advance look at the transitions again.
  Wake();
  if (int i = Param(name); i >= 0) {
    _values[i] = value ? 1.0f : 0.0f;
    _transitionsStale = true;
  }
}
bool Animator::GetBool(const std::string& name) const {
  const int i = Param(name);
  return i >= 0 && _values[i] != 0;
}
// The value stays set across advances until a transition that tests it is taken, ResetTrigger
// clears it or a new binding restores the defaults.
void Animator::SetTrigger(const std::string& name) {
  Wake();
  if (int i = Param(name); i >= 0) {
    _values[i] = 1.0f;
    _transitionsStale = true;
  }
}
void Animator::ResetTrigger(const std::string& name) {
  Wake();
  if (int i = Param(name); i >= 0) {
    _values[i] = 0.0f;
    _transitionsStale = true;
  }
}
void Animator::SetFloat(const std::string& name, float value) {
  Wake();
  if (int i = Param(name); i >= 0) {
    _values[i] = value;
    _transitionsStale = true;
  }
}
float Animator::GetFloat(const std::string& name) const {
  const int i = Param(name);
  return i >= 0 ? _values[i] : 0.0f;
}
void Animator::SetInteger(const std::string& name, int value) {
  Wake();
  if (int i = Param(name); i >= 0) {
    // Parameters of every type share one float array, so integers are exact only up to 16777216 in
    // size.
    _values[i] = static_cast<float>(value);
    _transitionsStale = true;
  }
}
int Animator::GetInteger(const std::string& name) const {
  const int i = Param(name);
  return i >= 0 ? static_cast<int>(_values[i]) : 0;
}

const std::string& Animator::GetCurrentStateName() const {
  static const std::string none;
  const AnimatorController* c = _controller.Get();
  if (!c || _state < 0 || _state >= static_cast<int>(c->States().size())) return none;
  return c->States()[_state].name;
}

// Not wrapped for looping states: time 5 in a 2 second state gives 2.5. A state without length
// counts as finished and gives 1.
float Animator::GetNormalizedTime() const {
  if (_state < 0 || _state >= static_cast<int>(_states.size())) return 0;
  const float len = _states[_state].length;
  return len > 0 ? CurrentTime() / len : 1.0f;
}

// --- binding ------------------------------------------------------------------

void Animator::Rebind() {
  Wake();
  // Must come before Bind, which clears _saved and reads the properties anew; otherwise animated
  // values would be saved as the originals.
  if (_bound) RestoreSaved();
  _bound = false;
  Bind();
}

void Animator::Bind() {
  const AnimatorController* c = _controller.Get();
  // Lets Advance notice that the reference now leads to another controller object and rebind.
  _boundTo = c;
  _frameRenderer = nullptr;
  _pose = Pose{};
  _states.clear();
  _saved.clear();
  _values.clear();
  _state = -1;
  if (!c || c->States().empty() || c->DefaultState() < 0) return;
  _bound = true;
  for (const auto& p : c->Parameters()) {
    const bool isSwitch = p.type == AnimatorParameterType::Bool || p.type == AnimatorParameterType::Trigger;
    _values.push_back(isSwitch ? (p.defaultBool ? 1.0f : 0.0f) : p.defaultValue);
  }
  _states.resize(c->States().size());
  for (size_t s = 0; s < c->States().size(); ++s) {
    const AnimatorState& st = c->States()[s];
    for (const AnimatorTrack& track : st.tracks) {
      TrackBinding tb;
      // The binding points into the controller's own track, so the controller's states must stay
      // in place while the animator is bound.
      tb.track = &track;
      Transform* target = GetTransform();
      if (!track.path.empty()) target = target->Find(track.path);
      if (!target) {
        WarnOnce(ControllerName() + ": state " + st.name + ": " + GetGameObject()->GetName() + " has no child \"" +
                 track.path + "\"");
        // The entry is kept with no target, and ApplyPose skips it.
        _states[s].tracks.push_back(tb);
        continue;
      }
      const std::string& p = track.property;
      // For "position.x" head is "position" and last is 'x'; subtracting 'x' below turns x, y and
      // z into axes 0, 1 and 2.
      const std::string head = p.substr(0, p.find('.'));
      const char last = p.empty() ? ' ' : p.back();
      Slot& slot = tb.slot;
      if (head == "position" || head == "scale" || head == "rotation") {
        slot.target = head == "position" ? Target::Position : head == "scale" ? Target::Scale : Target::Rotation;
        slot.transform = target;
        slot.axis = last - 'x';
      } else {
        // Tracks on the animator's own object use the same renderer as the frames, which may sit
        // on a child; a track with a path needs a renderer on exactly that object.
        SpriteRenderer* r = target == GetTransform() ? TargetRenderer() : target->GetGameObject()->GetComponent<SpriteRenderer>();
        if (!r) {
          WarnOnce(ControllerName() + ": state " + st.name + ": no sprite renderer for \"" + p + "\" on " +
                   target->GetGameObject()->GetName());
        } else if (head == "color") {
          slot.target = Target::Color;
          slot.renderer = r;
          // Any last letter other than r, g or b selects alpha.
          slot.axis = last == 'r' ? 0 : last == 'g' ? 1 : last == 'b' ? 2 : 3;
        } else if (head == "material") {
          slot.target = Target::MaterialFloat;
          slot.renderer = r;
          // Skips the nine characters of "material." to leave the bare property name.
          slot.material = Material::PropertyToID(p.substr(9));
        }
      }
      if (slot.target != Target::None) {
        // Several states may animate one property; it is saved once, before the first state writes
        // to it.
        bool known = false;
        for (const SavedValue& v : _saved) known |= v.slot == slot;
        SavedValue v;
        v.slot = slot;
        if (!known && ReadSlot(slot, v.value)) _saved.push_back(v);
      }
      _states[s].tracks.push_back(tb);
    }
  }
  EnterState(c->DefaultState(), 0);
  // Shows the default state's start at once, without waiting for the first advance.
  ApplyPose();
}

void Animator::PrepareFrames(int s) {
  SpriteLibrary* lib = SpriteLibrary::Current();
  if (_pose.state == s && lib && _pose.generation == lib->Generation()) return;
  const AnimatorController* c = _controller.Get();
  const AnimatorState& st = c->States()[s];
  StateBinding& sb = _states[s];
  // Names, timing and events are worked out once per binding. Without a library, a state that
  // names an animation stays unready, and a later call tries again; with one, a missing animation
  // is settled after a single warning.
  if (!sb.framesReady) {
    sb.fps = st.fps;
    sb.loop = st.loop;
    if (!st.animation.empty()) {
      if (lib) {
        if (auto anim = lib->FindAnimation(st.animation)) {
          sb.frameNames = anim->frames;
          sb.fps = anim->fps > 0 ? anim->fps : st.fps;
          sb.loop = anim->loop;
        } else {
          WarnOnce(ControllerName() + ": state " + st.name + ": no atlas has the animation \"" + st.animation + "\"");
        }
        sb.framesReady = true;
      }
    } else {
      sb.frameNames = st.frames;
      sb.framesReady = true;
    }
    float length = st.length;
    if (length <= 0) {
      // Used only when the state gives no length. Six frames at 12 fps last 0.5 seconds; a track
      // whose last key is at 0.8 stretches the state to 0.8.
      if (!sb.frameNames.empty()) length = sb.frameNames.size() / sb.fps;
      for (const auto& t : st.tracks) {
        if (!t.keys.empty()) length = std::max(length, t.keys.back().x);
      }
    }
    sb.length = length;
    sb.events.clear();
    for (const auto& e : st.events) {
      // An event placed on frame 3 at 12 fps falls at 0.25 seconds; a negative frame means the
      // event's own time is used.
      sb.events.push_back({e.frame >= 0 ? e.frame / sb.fps : e.time, &e});
    }
    // FireEvents relies on time order, and the stable sort keeps events at equal times in the
    // controller's order.
    std::stable_sort(sb.events.begin(), sb.events.end(),
                     [](const EventTime& a, const EventTime& b) { return a.time < b.time; });
  }
  if (lib && sb.framesGeneration != lib->Generation()) {
    sb.frames.clear();
    for (const auto& n : sb.frameNames) sb.frames.push_back(lib->Find(n));
    sb.framesGeneration = lib->Generation();
  }
  // Play prepares a state before entering it, so the pose copy is refreshed only when s is the
  // current state.
  if (s == _state && lib && sb.framesReady) {
    _pose.state = s;
    _pose.generation = sb.framesGeneration;
    _pose.length = sb.length;
    _pose.fps = sb.fps;
    _pose.frameCount = static_cast<int>(sb.frameNames.size());
    _pose.loop = sb.loop;
    _pose.tracks = !sb.tracks.empty();
    _pose.events = !sb.events.empty();
    bool timed = false;
    for (const AnimatorTransition& t : c->AnyStateTransitions()) timed |= t.hasExitTime;
    for (const AnimatorTransition& t : st.transitions) timed |= t.hasExitTime;
    _pose.timedTransitions = timed;
  }
}

// Writes back each value read at binding time, so a property animated by one state does not keep
// its last value in a state that leaves it alone.
void Animator::RestoreSaved() {
  for (const SavedValue& v : _saved) WriteSlot(v.slot, v.value);
}

// Returns false when the target is gone, so Bind does not save a value for it.
bool Animator::ReadSlot(const Slot& s, float& value) {
  Transform* t = s.transform.Get();
  SpriteRenderer* r = s.renderer.Get();
  switch (s.target) {
    case Target::Position: if (!t) return false; value = t->GetLocalPosition()[s.axis]; return true;
    case Target::Scale: if (!t) return false; value = t->GetLocalScale()[s.axis]; return true;
    case Target::Rotation: if (!t) return false; value = t->GetLocalEulerAngles()[s.axis]; return true;
    case Target::Color: {
      if (!r) return false;
      const Color& c = r->GetColor();
      const float ch[4] = {c.r, c.g, c.b, c.a};
      value = ch[s.axis];
      return true;
    }
    case Target::MaterialFloat: if (!r) return false; value = r->GetMaterial().GetFloat(s.material); return true;
    case Target::None: break;
  }
  return false;
}

// Changes one component and keeps the others as they are now, so separate tracks can drive x and y
// of the same property.
void Animator::WriteSlot(const Slot& s, float v) {
  Transform* t = s.transform.Get();
  SpriteRenderer* r = s.renderer.Get();
  switch (s.target) {
    case Target::Position:
      if (t) {
        Vector3 p = t->GetLocalPosition();
        p[s.axis] = v;
        t->SetLocalPosition(p);
      }
      break;
    case Target::Scale:
      if (t) {
        Vector3 p = t->GetLocalScale();
        p[s.axis] = v;
        t->SetLocalScale(p);
      }
      break;
    case Target::Rotation:
      if (t) {
        Vector3 e = t->GetLocalEulerAngles();
        e[s.axis] = v;
        t->SetLocalEulerAngles(e);
      }
      break;
    case Target::Color:
      if (r) {
        Color c = r->GetColor();
        float* ch[4] = {&c.r, &c.g, &c.b, &c.a};
        *ch[s.axis] = v;
        r->SetColor(c);
      }
      break;
    case Target::MaterialFloat:
      if (r) r->GetMaterial().SetFloat(s.material, v);
      break;
    case Target::None: break;
  }
}

// --- playing ------------------------------------------------------------------

void Animator::EnterState(int s, float time) {
  RestoreSaved();
  // Forces the sprite to be set even when the new state starts on the same frame index as the old
  // one.
  _shownFrame = -1;
  _transitionsStale = true;
  _state = s;
  _time = time;
  // Makes events at the very start of the state due on the next advance.
  _entered = true;
  PrepareFrames(s);
}

void Animator::Play(const std::string& state, float normalizedTime) {
  Wake();
  const AnimatorController* c = _controller.Get();
  if (!_bound) Bind();
  const int s = c ? c->StateIndex(state) : -1;
  if (s < 0) {
    WarnOnce("Animator on " + GetGameObject()->GetName() + ": no state \"" + state + "\"");
    return;
  }
  // The length must be known before the normalised time can become seconds: 0.25 of a 2 second
  // state starts it at 0.5.
  PrepareFrames(s);
  EnterState(s, std::max(0.0f, normalizedTime) * _states[s].length);
  ApplyPose();
}

// Exit times count in unwrapped state lengths, so 1.5 on a 2 second loop is reached at 3 seconds.
// A state without length has reached any exit time.
bool Animator::Conditions(const AnimatorTransition& t) const {
  if (t.hasExitTime) {
    const float len = _states[_state].length;
    if (len > 0 && _time / len < t.exitTime) return false;
  }
  return ParametersHold(t);
}

bool Animator::ParametersHold(const AnimatorTransition& t) const {
  for (const AnimatorCondition& c : t.conditions) {
    // An index out of range fails the whole transition, which also lets TryTransitions index the
    // parameters of the chosen one unchecked. An empty condition list holds.
    if (c.parameterIndex < 0 || c.parameterIndex >= static_cast<int>(_values.size())) return false;
    const float v = _values[c.parameterIndex];
    bool ok = false;
    switch (c.mode) {
      case AnimatorConditionMode::If: ok = v != 0; break;
      case AnimatorConditionMode::IfNot: ok = v == 0; break;
      case AnimatorConditionMode::Greater: ok = v > c.threshold; break;
      case AnimatorConditionMode::Less: ok = v < c.threshold; break;
      case AnimatorConditionMode::Equals: ok = v == c.threshold; break;
      case AnimatorConditionMode::NotEqual: ok = v != c.threshold; break;
    }
    if (!ok) return false;
  }
  return true;
}

// Transitions from any state are looked at before the state's own, and the first that holds in
// list order wins.
bool Animator::TryTransitions() {
  const AnimatorController* c = _controller.Get();
  const AnimatorTransition* chosen = nullptr;
  for (const AnimatorTransition& t : c->AnyStateTransitions()) {
    if (t.target < 0 || (t.target == _state && !t.canTransitionToSelf)) continue;
    if (Conditions(t)) {
      chosen = &t;
      break;
    }
  }
  if (!chosen) {
    for (const AnimatorTransition& t : c->States()[_state].transitions) {
      if (t.target >= 0 && Conditions(t)) {
        chosen = &t;
        break;
      }
    }
  }
  if (!chosen) {
    // Until a parameter or the state changes, Advance can now skip the search unless an exit time
    // is involved.
    _transitionsStale = false;
    return false;
  }
  // Only the triggers tested by the chosen transition are used up; others stay set for later ones.
  for (const AnimatorCondition& cond : chosen->conditions) {
    if (c->Parameters()[cond.parameterIndex].type == AnimatorParameterType::Trigger) _values[cond.parameterIndex] = 0;
  }
  EnterState(chosen->target, 0);
  return true;
}

void Animator::FireEvents(float from, float to) {
  // input: the state's clock before (from) and after (to) this advance; with
  //   _entered, events exactly at `from` are due too (the state just began)
  // output: each event passed on the way called once per pass, in time order
  const AnimatorController* c = _controller.Get();
  StateBinding& sb = _states[_state];
  if (sb.events.empty()) return;
  const bool entered = _entered;
  _entered = false;
  const int state = _state;
  const float len = sb.length;
  auto fire = [&](const EventTime& e) -> bool {
    if (e.key->function.empty()) return true;  // reported when the controller loaded
    AnimationEvent ev;
    ev.function = e.key->function;
    ev.stringParameter = e.key->stringParameter;
    ev.floatParameter = e.key->floatParameter;
    ev.intParameter = e.key->intParameter;
    ev.state = c->States()[state].name;
    if (AnimationEvents::Send(*GetGameObject(), ev) == 0) {
      WarnOnce(ControllerName() + ": state " + ev.state + ": no component on " + GetGameObject()->GetName() +
               " offers the animation operation \"" + ev.function + "\"");
    }
    // An operation may have changed the animator; the rest of the pass is void.
    return _state == state && _bound && IsActiveAndEnabled();
  };
  // The start is excluded and the end included, so an event at 0.3 fires in the step from 0.2 to
  // 0.3 and not again in the step from 0.3 to 0.4.
  auto due = [&](float t) { return (entered ? t >= from : t > from) && t <= to; };
  if (!sb.loop || len <= 0) {
    for (const EventTime& e : sb.events) {
      if ((len <= 0 || e.time <= len) && due(e.time) && !fire(e)) return;
    }
    return;
  }
  // A looping state passes each event once per lap; a long step may pass
  // several laps, of which at most 8 are played out.
  const int firstLap = static_cast<int>(std::floor(from / len));
  const int lastLap = std::min(static_cast<int>(std::floor(to / len)), firstLap + 7);
  for (int lap = firstLap; lap <= lastLap; ++lap) {
    for (const EventTime& e : sb.events) {
      if (e.time > len) continue;  // past the end of the lap: never reached
      // Puts the event on the unwrapped clock. With a 1 second loop stepping from 0.9 to 2.3, an
      // event at 0.2 is due at 1.2 and 2.2.
      const float t = lap * len + e.time;
      if (due(t) && !fire(e)) return;
    }
  }
}

void Animator::ApplyPose() {
  if (_state < 0) return;
  if (_pose.state == _state && !_pose.tracks) {
    // Reads the animator alone: the same sums as below, on the copies.
    if (_pose.frameCount == 0) return;
    float t = _time;
    if (_pose.length > 0) t = _pose.loop ? std::fmod(_time, _pose.length) : std::min(_time, _pose.length);
    const int idx = std::clamp(static_cast<int>(std::floor(t * _pose.fps + 1e-4f)), 0, _pose.frameCount - 1);
    if (idx == _shownFrame && _pose.generation == _shownGeneration) return;
  }
  StateBinding& sb = _states[_state];
  const float len = sb.length;
  float t = _time;
  if (len > 0) t = sb.loop ? std::fmod(_time, len) : std::min(_time, len);
  if (!sb.frameNames.empty()) {
    int idx = static_cast<int>(std::floor(t * sb.fps + 1e-4f));
    // At the end of a state that does not loop, the sum gives one past the last frame: 0.5 seconds
    // at 12 fps is 6, held to 5 for six frames.
    idx = std::clamp(idx, 0, static_cast<int>(sb.frameNames.size()) - 1);
    // Most advances stay on the frame already shown: the renderer is not
    // touched again until the frame (or the state, or the atlas) changes.
    if (idx != _shownFrame || sb.framesGeneration != _shownGeneration) {
      if (SpriteRenderer* r = FrameRenderer()) {
        if (idx < static_cast<int>(sb.frames.size()) && sb.frames[idx]) {
          r->SetSprite(sb.frames[idx]);
        } else {
          // A name the library could not resolve is handed to the renderer as it is.
          r->SetSprite(sb.frameNames[idx]);
        }
        _shownFrame = idx;
        _shownGeneration = sb.framesGeneration;
      }
    }
  }
  for (const TrackBinding& tb : sb.tracks) {
    // Tracks are written on every call, even when the frame is unchanged, so they override what
    // other code set in between.
    if (tb.slot.target != Target::None) WriteSlot(tb.slot, Sample(tb.track->keys, t));
  }
}

void Animator::Advance(float deltaTime) {
  Wake();
  const AnimatorController* c = _controller.Get();
  if (!c) return;
  if (!_bound || _boundTo != c) Rebind();
  if (_state < 0) return;
  // No transition can fire when no parameter has changed since the last
  // look found none and none of them waits for an exit time.
  if (_transitionsStale || _pose.state != _state || _pose.timedTransitions) TryTransitions();
  // TryTransitions may have switched states, so the frames and speed from here on are the new
  // state's, and it receives this whole time step.
  PrepareFrames(_state);
  const float stateSpeed = std::max(0.0f, c->States()[_state].speed);
  const float from = _time;
  _time += std::max(0.0f, deltaTime) * _speed * stateSpeed;
  if (_pose.state != _state || _pose.events) FireEvents(from, _time);
  _entered = false;
  // An event's operation may have switched states or unbound the animator, so both are tested
  // again before the pose is written.
  if (_state >= 0 && _bound) ApplyPose();
  TrySleep();
}

}  // namespace engine
