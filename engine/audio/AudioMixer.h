#pragma once
// Groups of sounds with a volume each, in decibels, and parameters exposed
// by name that override a group's volume at run time. A group's gain is its
// volume times its parent's gain; -80 dB or less is silence. The game sets
// the exposed "Music Volume" and "Effects Volume" to -80 to mute a group and
// clears them to go back to the authored level. File form:
//   { "$type": "AudioMixer",
//     "groups": [ {"name": "Master", "volume": 0},
//                 {"name": "Music", "volume": -4, "parent": "Master"},
//                 {"name": "Effects", "volume": 0, "parent": "Master"} ],
//     "exposed": [ {"name": "Music Volume", "group": "Music"},
//                  {"name": "Effects Volume", "group": "Effects"} ] }
// Without a mixer file, sources use Default(): those groups at 0 dB with the
// two parameters exposed.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/GameObject.h"  // complete before Archive.h reads object references
#include "engine/assets/Asset.h"

namespace engine {

class AudioMixer final : public Asset {
 public:
  struct Group {
    std::string name;
    float volume = 0;  // dB
    std::string parent;
    int parentIndex = -1;  // derived
    void Fields(Archive& a);
  };
  struct Exposed {
    std::string name;
    std::string group;
    int groupIndex = -1;  // derived
    std::optional<float> value;  // dB while set
    void Fields(Archive& a);
  };

  static constexpr float kSilentDb = -80.0f;
  static constexpr float kMaxDb = 20.0f;

  void Fields(Archive& a) override;
  void OnValidate(AssetContext& context) override;

  // The shared mixer of sources that name none.
  static std::shared_ptr<AudioMixer> Default();
  // For mixers made in code; false (with the problems in the log) on errors.
  bool Build(std::vector<Group> groups, std::vector<Exposed> exposed);

  // Sets an exposed parameter (dB, clamped to -80..20); false when no
  // parameter has that name.
  bool SetFloat(std::string_view name, float decibels);
  // The parameter's value: what was set, or else its group's authored volume.
  bool GetFloat(std::string_view name, float& decibels) const;
  // Back to the group's authored volume.
  bool ClearFloat(std::string_view name);

  int GroupIndex(std::string_view name) const;
  // Linear gain 0..(10^(20/20)) of a group, its parents included; 1 for -1.
  float GroupGain(int group) const;
  const std::vector<Group>& Groups() const { return _groups; }

  static float DecibelsToGain(float decibels);

 private:
  void Resolve(AssetContext& context);
  const Exposed* FindExposed(std::string_view name) const;
  float GroupDecibels(int group) const;

  std::vector<Group> _groups;
  std::vector<Exposed> _exposed;
};

}  // namespace engine
