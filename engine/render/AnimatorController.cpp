/*
 * Maps an animator's data to its file fields and turns the names in it into indices. The Fields
 * methods list what is stored; the derived indices are left out of them, so Resolve has to run
 * once the data is in place. OnValidate and Build both lead there. Resolve checks parameter and
 * state names first, picks the default state, then walks the states and the any-state list,
 * filling in transition targets and condition parameters. It carries on after an error, so one
 * pass can report several problems.
 */
#include "engine/render/AnimatorController.h"

#include <set>

#include "engine/core/Log.h"

namespace engine {

namespace {

// Accepts a fixed list of names plus the open-ended material family. The prefix "material." is 9
// characters long, so the size test refuses it when no name follows: "material.x" passes,
// "material." does not.
bool KnownProperty(const std::string& p) {
  static const std::set<std::string> known = {
      "position.x", "position.y", "position.z", "scale.x", "scale.y", "scale.z", "rotation.x", "rotation.y",
      "rotation.z", "color.r",    "color.g",    "color.b",    "color.a"};
  if (known.count(p)) return true;
  return p.rfind("material.", 0) == 0 && p.size() > 9;
}

bool IsSwitch(AnimatorParameterType t) {
  return t == AnimatorParameterType::Bool || t == AnimatorParameterType::Trigger;
}

}  // namespace

// The type has to come before the default, because it decides which member the single "default"
// key is tied to: defaultBool for bools and triggers, defaultValue for floats and ints.
void AnimatorParameter::Fields(Archive& a) {
  a.Field("name", name);
  a.Field("type", type);
  if (IsSwitch(type)) {
    a.Field("default", defaultBool);
  } else {
    a.Field("default", defaultValue);
  }
}

// parameterIndex is not a field; Resolve works it out from the parameter name.
void AnimatorCondition::Fields(Archive& a) {
  a.Field("parameter", parameter);
  a.Field("mode", mode);
  a.Field("threshold", threshold);
}

void AnimatorTransition::Fields(Archive& a) {
  a.Field("to", to);
  a.Field("conditions", conditions);
  a.Field("hasExitTime", hasExitTime);
  a.Field("exitTime", exitTime).Min(0.0f);
  a.Field("canTransitionToSelf", canTransitionToSelf);
}

void AnimatorTrack::Fields(Archive& a) {
  a.Field("path", path);
  a.Field("property", property);
  a.Field("keys", keys);
}

void AnimatorEventKey::Fields(Archive& a) {
  a.Field("frame", frame);
  a.Field("time", time);
  a.Field("function", function);
  a.Field("string", stringParameter);
  a.Field("float", floatParameter);
  a.Field("int", intParameter);
}

void AnimatorState::Fields(Archive& a) {
  a.Field("name", name);
  a.Field("animation", animation);
  a.Field("frames", frames);
  a.Field("fps", fps).Min(0.001f);
  a.Field("loop", loop);
  a.Field("speed", speed);
  a.Field("length", length).Min(0.0f);
  a.Field("tracks", tracks);
  a.Field("events", events);
  a.Field("transitions", transitions);
}

void AnimatorController::Fields(Archive& a) {
  a.Field("parameters", _parameters);
  a.Field("defaultState", _defaultState);
  a.Field("states", _states);
  a.Field("anyState", _anyState);
}

// Linear search; with duplicate names the first one wins. The -1 for an unknown name is what
// Resolve tests to report a bad reference.
int AnimatorController::StateIndex(const std::string& name) const {
  for (size_t i = 0; i < _states.size(); ++i) {
    if (_states[i].name == name) return static_cast<int>(i);
  }
  return -1;
}

int AnimatorController::ParameterIndex(const std::string& name) const {
  for (size_t i = 0; i < _parameters.size(); ++i) {
    if (_parameters[i].name == name) return static_cast<int>(i);
  }
  return -1;
}

void AnimatorController::OnValidate(AssetContext& context) { Resolve(context); }

// Writes the derived members (_defaultIndex, target, parameterIndex) and reports through ctx.
// Indices are positions in _parameters and _states, so they hold only while those lists keep their
// order; after changing either list, this has to run again.
void AnimatorController::Resolve(AssetContext& ctx) {
  std::set<std::string> names;
  for (size_t i = 0; i < _parameters.size(); ++i) {
    const std::string f = "parameters[" + std::to_string(i) + "]";
    if (_parameters[i].name.empty()) ctx.Error(f + ".name", "is empty");
    if (!names.insert(_parameters[i].name).second)
      ctx.Error(f + ".name", "\"" + _parameters[i].name + "\" is declared twice");
  }
  // The set is shared by both loops. Without clearing it, a state named like a parameter would be
  // reported as declared twice.
  names.clear();
  for (size_t i = 0; i < _states.size(); ++i) {
    if (_states[i].name.empty()) ctx.Error("states[" + std::to_string(i) + "].name", "is empty");
    if (!names.insert(_states[i].name).second)
      ctx.Error("states[" + std::to_string(i) + "].name", "\"" + _states[i].name + "\" is declared twice");
  }
  if (_states.empty()) {
    ctx.Error("states", "an animator needs at least one state");
    _defaultIndex = -1;
  } else if (_defaultState.empty()) {
    // No default named: the first state is the default.
    _defaultIndex = 0;
  } else {
    _defaultIndex = StateIndex(_defaultState);
    if (_defaultIndex < 0) {
      ctx.Error("defaultState", "no state is named \"" + _defaultState + "\"");
      // Even after the error the index points at an existing state; -1 is kept for a controller
      // with no states at all.
      _defaultIndex = 0;
    }
  }

  // Shared by each state's own list and the any-state list; `where` is the path that error
  // messages start with. The list is taken by reference because the indices are written into it.
  auto resolveTransitions = [&](std::vector<AnimatorTransition>& list, const std::string& where) {
    for (size_t t = 0; t < list.size(); ++t) {
      AnimatorTransition& tr = list[t];
      const std::string f = where + "[" + std::to_string(t) + "]";
      tr.target = StateIndex(tr.to);
      if (tr.target < 0) ctx.Error(f + ".to", "no state is named \"" + tr.to + "\"");
      // With neither a condition nor an exit time, nothing would say when the transition may fire.
      if (tr.conditions.empty() && !tr.hasExitTime)
        ctx.Error(f + ".conditions", "a transition needs a condition or an exit time");
      for (size_t c = 0; c < tr.conditions.size(); ++c) {
        AnimatorCondition& cond = tr.conditions[c];
        const std::string cf = f + ".conditions[" + std::to_string(c) + "]";
        cond.parameterIndex = ParameterIndex(cond.parameter);
        if (cond.parameterIndex < 0) {
          ctx.Error(cf + ".parameter", "no parameter is named \"" + cond.parameter + "\"");
          // Skips the type checks below, which would otherwise index _parameters with -1.
          continue;
        }
        const AnimatorParameterType type = _parameters[cond.parameterIndex].type;
        const bool switchMode = cond.mode == AnimatorConditionMode::If || cond.mode == AnimatorConditionMode::IfNot;
        // Both sides must agree: bools and triggers go with If or IfNot, numbers with the
        // comparing modes. A Float with If gives false != true and is reported.
        if (IsSwitch(type) != switchMode)
          ctx.Error(cf + ".mode", IsSwitch(type) ? "a bool or trigger takes If or IfNot"
                                                 : "a number takes Greater, Less, Equals or NotEqual");
        // IfNot passes the check above for a trigger, since it is a switch mode, so it needs this
        // test of its own.
        if (type == AnimatorParameterType::Trigger && cond.mode == AnimatorConditionMode::IfNot)
          ctx.Error(cf + ".mode", "a trigger takes If only");
      }
    }
  };
  for (size_t i = 0; i < _states.size(); ++i) {
    AnimatorState& s = _states[i];
    const std::string f = "states[" + std::to_string(i) + "]";
    if (!s.animation.empty() && !s.frames.empty())
      ctx.Error(f + ".frames", "a state plays either an atlas animation or a list of frames");
    for (size_t k = 0; k < s.tracks.size(); ++k) {
      const AnimatorTrack& tr = s.tracks[k];
      const std::string tf = f + ".tracks[" + std::to_string(k) + "]";
      if (!KnownProperty(tr.property)) ctx.Error(tf + ".property", "unknown property \"" + tr.property + "\"");
      if (tr.keys.empty()) ctx.Error(tf + ".keys", "a track needs at least one key");
      // Starts at the second key to compare each with the one before. Equal times pass: keys at 0,
      // 0.5, 0.5 are accepted, while 0.5 followed by 0.2 is an error.
      for (size_t j = 1; j < tr.keys.size(); ++j) {
        if (tr.keys[j].x < tr.keys[j - 1].x) ctx.Error(tf + ".keys", "keys must be in order of time");
      }
    }
    for (size_t k = 0; k < s.events.size(); ++k) {
      const AnimatorEventKey& e = s.events[k];
      const std::string ef = f + ".events[" + std::to_string(k) + "]";
      if (e.function.empty()) ctx.Error(ef + ".function", "an event names the operation it calls");
      // A negative value means "not given", and both default to -1. The two tests being equal
      // therefore means neither or both were set: frame 1 with time -1 passes, frame 1 with time
      // 0.5 does not.
      if ((e.frame < 0) == (e.time < 0)) ctx.Error(ef, "an event is at either a frame or a time");
      // Only a state that lists its frames can be checked here; an atlas animation's frame count
      // is not part of this data. With 2 frames, 0 and 1 are valid and 2 is refused.
      if (e.frame >= 0 && !s.frames.empty() && e.frame >= static_cast<int>(s.frames.size()))
        ctx.Error(ef + ".frame", "the state has only " + std::to_string(s.frames.size()) + " frames");
    }
    resolveTransitions(s.transitions, f + ".transitions");
  }
  resolveTransitions(_anyState, "anyState");
}

// Takes the lists by value and moves them in, then runs the same checks as a loaded file, under a
// made-up origin for the messages. The new data stays in place even when the result is false.
bool AnimatorController::Build(std::vector<AnimatorParameter> parameters, std::vector<AnimatorState> states,
                               std::vector<AnimatorTransition> anyState, std::string defaultState) {
  _parameters = std::move(parameters);
  _states = std::move(states);
  _anyState = std::move(anyState);
  _defaultState = std::move(defaultState);
  LoadReport report;
  AssetContext ctx("(animator made in code)", report);
  Resolve(ctx);
  report.Log();
  return !report.HasErrors();
}

}  // namespace engine
