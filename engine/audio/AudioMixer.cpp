/*
 * Works out how loud each named group plays, from its own volume, its parents and the exposed
 * parameters that can override volumes at run time. Loaded content and Build both go through
 * Resolve, which turns names into indices and cuts parent loops. The gain code follows those
 * indices, so Resolve must run after any change to the groups or parameters.
 */
#include "engine/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "engine/core/Log.h"

namespace engine {

void AudioMixer::Group::Fields(Archive& a) {
  a.Field("name", name);
  a.Field("volume", volume).Range(kSilentDb, kMaxDb);
  a.Field("parent", parent);
}

void AudioMixer::Exposed::Fields(Archive& a) {
  a.Field("name", name);
  a.Field("group", group);
}

void AudioMixer::Fields(Archive& a) {
  a.Field("groups", _groups);
  a.Field("exposed", _exposed);
}

void AudioMixer::OnValidate(AssetContext& context) { Resolve(context); }

void AudioMixer::Resolve(AssetContext& ctx) {
  std::set<std::string> names;
  for (size_t i = 0; i < _groups.size(); ++i) {
    const std::string f = "groups[" + std::to_string(i) + "]";
    if (_groups[i].name.empty()) ctx.Error(f + ".name", "is empty");
    if (!names.insert(_groups[i].name).second) ctx.Error(f + ".name", "\"" + _groups[i].name + "\" is declared twice");
  }
  for (size_t i = 0; i < _groups.size(); ++i) {
    Group& g = _groups[i];
    // An unknown parent also leaves -1, so after the error the group counts as a top one.
    g.parentIndex = g.parent.empty() ? -1 : GroupIndex(g.parent);
    if (!g.parent.empty() && g.parentIndex < 0)
      ctx.Error("groups[" + std::to_string(i) + "].parent", "no group is named \"" + g.parent + "\"");
  }
  // A parent chain must end: break any loop at the group that closes it.
  for (size_t i = 0; i < _groups.size(); ++i) {
    int steps = 0;
    for (int p = _groups[i].parentIndex; p >= 0; p = _groups[p].parentIndex) {
      // A chain without a loop cannot take more steps than there are groups. With A and B as each
      // other's parent, the third step from A proves the loop; A loses its parent and B keeps A.
      if (++steps > static_cast<int>(_groups.size())) {
        ctx.Error("groups[" + std::to_string(i) + "].parent", "the parents of \"" + _groups[i].name + "\" form a loop");
        _groups[i].parentIndex = -1;
        break;
      }
    }
  }
  // Cleared so that a parameter may share its name with a group.
  names.clear();
  for (size_t i = 0; i < _exposed.size(); ++i) {
    Exposed& e = _exposed[i];
    const std::string f = "exposed[" + std::to_string(i) + "]";
    if (!names.insert(e.name).second) ctx.Error(f + ".name", "\"" + e.name + "\" is exposed twice");
    e.groupIndex = GroupIndex(e.group);
    if (e.groupIndex < 0) ctx.Error(f + ".group", "no group is named \"" + e.group + "\"");
  }
}

// The new groups and parameters stay in place even when this returns false; the errors are only
// logged.
bool AudioMixer::Build(std::vector<Group> groups, std::vector<Exposed> exposed) {
  _groups = std::move(groups);
  _exposed = std::move(exposed);
  LoadReport report;
  AssetContext ctx("(mixer made in code)", report);
  Resolve(ctx);
  report.Log();
  return !report.HasErrors();
}

std::shared_ptr<AudioMixer> AudioMixer::Default() {
  // Built on the first call and shared by all callers, so a value set by one is heard by the
  // others.
  static std::shared_ptr<AudioMixer> mixer = [] {
    auto m = std::make_shared<AudioMixer>();
    m->Build({{"Master", 0, "", -1}, {"Music", 0, "Master", -1}, {"Effects", 0, "Master", -1}},
             {{"Music Volume", "Music", -1, std::nullopt}, {"Effects Volume", "Effects", -1, std::nullopt}});
    return m;
  }();
  return mixer;
}

int AudioMixer::GroupIndex(std::string_view name) const {
  for (size_t i = 0; i < _groups.size(); ++i) {
    if (_groups[i].name == name) return static_cast<int>(i);
  }
  return -1;
}

const AudioMixer::Exposed* AudioMixer::FindExposed(std::string_view name) const {
  for (const Exposed& e : _exposed) {
    if (e.name == name) return &e;
  }
  return nullptr;
}

bool AudioMixer::SetFloat(std::string_view name, float db) {
  auto* e = const_cast<Exposed*>(FindExposed(name));
  if (!e) {
    Log::Warning("audio mixer " + (Path().empty() ? std::string("(default)") : Path()) +
                 ": no exposed parameter \"" + std::string(name) + "\"");
    return false;
  }
  // std::clamp would let NaN through, so anything not finite, plus infinity included, becomes
  // silence.
  e->value = std::clamp(std::isfinite(db) ? db : kSilentDb, kSilentDb, kMaxDb);
  return true;
}

bool AudioMixer::GetFloat(std::string_view name, float& db) const {
  const Exposed* e = FindExposed(name);
  if (!e) return false;
  if (e->value) {
    db = *e->value;
  } else {
    // Without a set value this gives the group's own volume, or 0 dB if the group was not found.
    db = e->groupIndex >= 0 ? _groups[e->groupIndex].volume : 0.0f;
  }
  return true;
}

bool AudioMixer::ClearFloat(std::string_view name) {
  auto* e = const_cast<Exposed*>(FindExposed(name));
  if (!e) return false;
  e->value.reset();
  return true;
}

// 20 dB is a factor of 10, so -20 dB gives 0.1. At kSilentDb or below the gain is exactly 0, not
// merely small.
float AudioMixer::DecibelsToGain(float db) {
  if (db <= kSilentDb) return 0.0f;
  return std::pow(10.0f, std::min(db, kMaxDb) / 20.0f);
}

float AudioMixer::GroupDecibels(int g) const {
  // The last exposed parameter of a group that is set wins over its volume.
  float db = _groups[g].volume;
  for (const Exposed& e : _exposed) {
    if (e.groupIndex == g && e.value) db = *e.value;
  }
  return db;
}

// Gains multiply up the parent chain: a group at -20 dB below a parent at -20 dB gets 0.1 * 0.1 =
// 0.01, and a silent parent silences everything under it. An index outside the groups gives 1,
// leaving the sound unchanged.
float AudioMixer::GroupGain(int group) const {
  if (group < 0 || group >= static_cast<int>(_groups.size())) return 1.0f;
  float gain = 1.0f;
  int steps = 0;
  for (int g = group; g >= 0 && steps <= static_cast<int>(_groups.size()); g = _groups[g].parentIndex, ++steps) {
    gain *= DecibelsToGain(GroupDecibels(g));
  }
  return gain;
}

}  // namespace engine
