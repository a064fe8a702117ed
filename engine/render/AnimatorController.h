#pragma once
// The data an Animator plays: parameters, states and the transitions between
// them, shared by every animator that names the file. A state plays a frame
// sequence on the sprite renderer (atlas frames by name, or an atlas
// animation), property tracks (keyed float values of the object or a child:
// position, scale, colour, material floats), or both, and calls named
// operations at given frames or times. File form:
//   { "$type": "AnimatorController",
//     "parameters": [ {"name": "IsMoving", "type": "Bool"}, {"name": "Hit", "type": "Trigger"} ],
//     "defaultState": "Idle",
//     "states": [ {"name": "Idle", "animation": "units:heroes/knight/idle",
//                  "transitions": [ {"to": "Walk", "conditions": [ {"parameter": "IsMoving"} ]} ]},
//                 {"name": "Die", "frames": ["a_0", "a_1"], "fps": 8, "loop": false,
//                  "tracks": [ {"property": "color.a", "keys": [[0, 1], [0.5, 0]]} ],
//                  "events": [ {"frame": 1, "function": "OnDied"} ]} ],
//     "anyState": [ {"to": "Die", "conditions": [ {"parameter": "isDead"} ]} ] }
// Track properties: position.x|y|z, scale.x|y|z, rotation.x|y|z (local Euler
// degrees), color.r|g|b|a (sprite renderer), material.<name> (a float).

#include <string>
#include <vector>

#include "engine/core/GameObject.h"  // complete before Archive.h reads object references
#include "engine/assets/Asset.h"

namespace engine {

enum class AnimatorParameterType { Bool, Trigger, Float, Int };
enum class AnimatorConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

struct AnimatorParameter {
  std::string name;
  AnimatorParameterType type = AnimatorParameterType::Bool;
  float defaultValue = 0;    // floats and ints
  bool defaultBool = false;  // bools and triggers
  void Fields(Archive& a);
};

struct AnimatorCondition {
  std::string parameter;
  AnimatorConditionMode mode = AnimatorConditionMode::If;
  float threshold = 0;
  int parameterIndex = -1;  // derived
  void Fields(Archive& a);
};

struct AnimatorTransition {
  std::string to;
  std::vector<AnimatorCondition> conditions;
  // Only once the state has played this share of its length (1 = the end).
  bool hasExitTime = false;
  float exitTime = 1;
  // Any-state transitions only: may restart the state that is playing.
  bool canTransitionToSelf = false;
  int target = -1;  // derived: state index
  void Fields(Archive& a);
};

struct AnimatorTrack {
  std::string path;      // child of the animator's object ("" = the object itself)
  std::string property;
  std::vector<Vector2> keys;  // (time in seconds, value), by time
  void Fields(Archive& a);
};

struct AnimatorEventKey {
  int frame = -1;    // of the frame sequence; or
  float time = -1;   // seconds from the state's start
  std::string function;
  std::string stringParameter;
  float floatParameter = 0;
  int intParameter = 0;
  void Fields(Archive& a);
};

struct AnimatorState {
  std::string name;
  std::string animation;            // atlas animation: its frames, rate and looping
  std::vector<std::string> frames;  // or frames by sprite name
  float fps = 10;
  bool loop = true;
  float speed = 1;
  float length = 0;  // seconds; 0: from the frames and the tracks
  std::vector<AnimatorTrack> tracks;
  std::vector<AnimatorEventKey> events;
  std::vector<AnimatorTransition> transitions;
  void Fields(Archive& a);
};

class AnimatorController final : public Asset {
 public:
  void Fields(Archive& a) override;
  void OnValidate(AssetContext& context) override;

  const std::vector<AnimatorParameter>& Parameters() const { return _parameters; }
  const std::vector<AnimatorState>& States() const { return _states; }
  const std::vector<AnimatorTransition>& AnyStateTransitions() const { return _anyState; }
  int DefaultState() const { return _defaultIndex; }
  int StateIndex(const std::string& name) const;
  int ParameterIndex(const std::string& name) const;

  // For controllers made in code (tests): fills the derived indices and
  // reports problems to the log; false when there are errors.
  bool Build(std::vector<AnimatorParameter> parameters, std::vector<AnimatorState> states,
             std::vector<AnimatorTransition> anyState, std::string defaultState);

 private:
  void Resolve(AssetContext& context);

  std::vector<AnimatorParameter> _parameters;
  std::string _defaultState;
  std::vector<AnimatorState> _states;
  std::vector<AnimatorTransition> _anyState;
  int _defaultIndex = 0;
};

}  // namespace engine

HF_ENUM_NAMES(engine::AnimatorParameterType, {engine::AnimatorParameterType::Bool, "Bool"},
              {engine::AnimatorParameterType::Trigger, "Trigger"}, {engine::AnimatorParameterType::Float, "Float"},
              {engine::AnimatorParameterType::Int, "Int"});
HF_ENUM_NAMES(engine::AnimatorConditionMode, {engine::AnimatorConditionMode::If, "If"},
              {engine::AnimatorConditionMode::IfNot, "IfNot"}, {engine::AnimatorConditionMode::Greater, "Greater"},
              {engine::AnimatorConditionMode::Less, "Less"}, {engine::AnimatorConditionMode::Equals, "Equals"},
              {engine::AnimatorConditionMode::NotEqual, "NotEqual"});
