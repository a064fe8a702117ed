/*
 * Turns an atlas manifest in JSON into a flat list of frames to render, plus one record per
 * animation. Load parses the file, checks the atlas-wide settings, reads the rigs and then expands
 * the sprite entries, which may refer to those rigs. Each entry becomes a still, a run of frames,
 * or one run per rig state, and its parameters are evaluated anew for every frame. The helpers
 * share a Context that holds the error text. Loading stops at the first problem, and no partial
 * manifest is returned.
 */
#include "AtlasManifest.h"

#include <fstream>
#include <set>

#include <nlohmann/json.hpp>

namespace art {
namespace {

using Json = nlohmann::ordered_json;

struct Context {
  std::string file;
  std::string error;
  // Keeps the first message and always returns false, so a check can report and give up in one
  // return statement. The text reads "file: field: message".
  bool Fail(const std::string& field, const std::string& message) {
    if (error.empty()) error = file + ": " + field + ": " + message;
    return false;
  }
};

// Refuses keys outside the allowed list, so a misspelt option stops the load instead of being
// silently ignored. It also proves that obj is an object, which the callers rely on before they
// look up members.
bool CheckKeys(Context& ctx, const Json& obj, const std::string& where,
               std::initializer_list<const char*> allowed) {
  if (!obj.is_object()) return ctx.Fail(where, "must be an object");
  for (auto it = obj.begin(); it != obj.end(); ++it) {
    bool known = false;
    for (const char* a : allowed) known = known || it.key() == a;
    if (!known) return ctx.Fail(where + "." + it.key(), "unknown key");
  }
  return true;
}

// Evaluates a "params" object in order into `set`; values may use the names
// set before them.
bool ApplyParams(Context& ctx, const Json& params, const std::string& where, ParamSet& set) {
  // Callers pass null when an entry has no params, so null means nothing to add.
  if (params.is_null()) return true;
  if (!params.is_object()) return ctx.Fail(where, "must be an object");
  // ordered_json iterates in file order, which lets a value use the ones above it. A key-sorted
  // JSON type would break that: with "w" followed by "h" set to "=w*2", h would be evaluated
  // first.
  for (auto it = params.begin(); it != params.end(); ++it) {
    const std::string field = where + "." + it.key();
    if (it->is_number()) {
      set.Set(it.key(), it->get<double>());
    } else if (it->is_string()) {
      std::string why;
      // Resolving happens before Set, so an expression that mentions its own name works from the
      // value an earlier layer gave it.
      auto v = set.Resolve(it->get<std::string>(), why);
      if (!v) return ctx.Fail(field, why);
      set.Set(it.key(), *v);
    } else {
      return ctx.Fail(field, "must be a number, a text or an '=expression'");
    }
  }
  return true;
}

bool ReadPivot(Context& ctx, const Json& j, const std::string& where, std::array<double, 2>& out) {
  if (!j.is_array() || j.size() != 2 || !j[0].is_number() || !j[1].is_number())
    return ctx.Fail(where, "must be [x, y] with numbers from 0 to 1");
  // The output is assigned before the range check, so after a false return it may hold the
  // rejected numbers. Callers must abandon the load, as Load does.
  out = {j[0].get<double>(), j[1].get<double>()};
  if (out[0] < 0 || out[0] > 1 || out[1] < 0 || out[1] > 1)
    return ctx.Fail(where, "must lie within 0 to 1");
  return true;
}

bool ReadSlice(Context& ctx, const Json& j, const std::string& where, std::array<int, 4>& out) {
  if (!j.is_array() || j.size() != 4)
    return ctx.Fail(where, "must be [left, bottom, right, top] in pixels");
  for (size_t k = 0; k < 4; ++k) {
    // The JSON type must be an integer, so 3.0 is refused although its value is whole. The output
    // may be partly filled when this fails.
    if (!j[k].is_number_integer() || j[k].get<int>() < 0)
      return ctx.Fail(where, "must hold four whole numbers of at least 0");
    out[k] = j[k].get<int>();
  }
  return true;
}

// One animation of a rig. The initial fps and loop apply when the manifest leaves them out; frames
// is required and so is always overwritten.
struct RigState {
  std::string name;
  int frames = 1;
  double fps = 10;
  bool loop = false;
  // Kept as unevaluated JSON because its expressions may use i, n and t, which differ from frame
  // to frame.
  Json params;
};
struct Rig {
  Json params;
  std::vector<RigState> states;
};

// Reads the timing shared by rig states and sprites with their own frames. Only frames is
// required; when fps or loop is missing, the caller's value stays, so callers must initialise
// both.
bool ReadAnimationTiming(Context& ctx, const Json& j, const std::string& where, int& frames,
                         double& fps, bool& loop) {
  // The contains test has to come first, because operator[] on a const JSON object must not be
  // used with a missing key.
  if (!j.contains("frames") || !j["frames"].is_number_integer() || j["frames"].get<int>() < 1 ||
      j["frames"].get<int>() > 64)
    return ctx.Fail(where + ".frames", "must be a whole number from 1 to 64");
  frames = j["frames"].get<int>();
  if (j.contains("fps")) {
    if (!j["fps"].is_number() || j["fps"].get<double>() <= 0 || j["fps"].get<double>() > 120)
      return ctx.Fail(where + ".fps", "must be a number above 0 and at most 120");
    fps = j["fps"].get<double>();
  }
  if (j.contains("loop")) {
    if (!j["loop"].is_boolean()) return ctx.Fail(where + ".loop", "must be true or false");
    loop = j["loop"].get<bool>();
  }
  return true;
}

// The values every frame starts with: its index i, the frame count n and the
// phase t. A looping animation's t runs over [0, 1) so the cycle closes; a
// one-shot's t runs over [0, 1] so its last frame shows the end state.
void SetFrameBuiltins(ParamSet& set, int i, int n, bool loop) {
  set.Set("i", double(i));
  set.Set("n", double(n));
  // With n = 4, a loop gets t = 0, 0.25, 0.5, 0.75, and a one-shot gets 0, 1/3, 2/3, 1. A one-shot
  // of a single frame uses 0, which avoids dividing zero by zero.
  double t = loop ? double(i) / n : (n > 1 ? double(i) / (n - 1) : 0.0);
  set.Set("t", t);
}

}  // namespace

std::optional<AtlasManifest> AtlasManifest::Load(const std::string& path, std::string& error) {
  Context ctx{path, {}};
  std::ifstream in(path);
  if (!in) {
    error = path + ": cannot open the atlas manifest";
    return std::nullopt;
  }
  Json root;
  try {
    root = Json::parse(in);
  } catch (const std::exception& e) {
    error = path + ": not valid JSON: " + e.what();
    return std::nullopt;
  }
  AtlasManifest m;
  // Hands the recorded message to the caller. A check must have called ctx.Fail before this runs,
  // or the returned error would be empty.
  auto fail = [&]() -> std::optional<AtlasManifest> {
    error = ctx.error;
    return std::nullopt;
  };
  if (!CheckKeys(ctx, root, "(root)", {"atlas", "maxPageSize", "padding", "pivot", "rigs", "sprites", "comment"}))
    return fail();
  if (!root.contains("atlas") || !root["atlas"].is_string() || root["atlas"].get<std::string>().empty()) {
    ctx.Fail("atlas", "must be the atlas name");
    return fail();
  }
  m.atlas = root["atlas"].get<std::string>();
  if (root.contains("maxPageSize")) {
    const Json& v = root["maxPageSize"];
    // The type test guards get<int>(), which throws on text or an object; only the parsing above
    // sits inside a try block.
    if (!v.is_number_integer() || v.get<int>() < 64 || v.get<int>() > 4096) {
      ctx.Fail("maxPageSize", "must be a whole number from 64 to 4096");
      return fail();
    }
    m.maxPageSize = v.get<int>();
  }
  if (root.contains("padding")) {
    const Json& v = root["padding"];
    if (!v.is_number_integer() || v.get<int>() < 1 || v.get<int>() > 16) {
      ctx.Fail("padding", "must be a whole number from 1 to 16");
      return fail();
    }
    m.padding = v.get<int>();
  }
  std::array<double, 2> defaultPivot{0.5, 0.5};
  if (root.contains("pivot") && !ReadPivot(ctx, root["pivot"], "pivot", defaultPivot)) return fail();

  std::vector<std::pair<std::string, Rig>> rigs;
  if (root.contains("rigs")) {
    const Json& jr = root["rigs"];
    if (!jr.is_object()) {
      ctx.Fail("rigs", "must be an object");
      return fail();
    }
    for (auto it = jr.begin(); it != jr.end(); ++it) {
      const std::string where = "rigs." + it.key();
      if (!CheckKeys(ctx, *it, where, {"params", "states", "comment"})) return fail();
      Rig rig;
      // A missing params member becomes null, which ApplyParams accepts as empty.
      rig.params = it->value("params", Json());
      if (!it->contains("states") || !(*it)["states"].is_object() || (*it)["states"].empty()) {
        ctx.Fail(where + ".states", "must be an object of states");
        return fail();
      }
      for (auto st = (*it)["states"].begin(); st != (*it)["states"].end(); ++st) {
        const std::string sw = where + ".states." + st.key();
        if (!CheckKeys(ctx, *st, sw, {"frames", "fps", "loop", "params", "comment"})) return fail();
        RigState s;
        s.name = st.key();
        if (!ReadAnimationTiming(ctx, *st, sw, s.frames, s.fps, s.loop)) return fail();
        s.params = st->value("params", Json());
        rig.states.push_back(std::move(s));
      }
      rigs.emplace_back(it.key(), std::move(rig));
    }
  }

  if (!root.contains("sprites") || !root["sprites"].is_array()) {
    ctx.Fail("sprites", "must be a list of sprite entries");
    return fail();
  }
  std::set<std::string> names;
  // Names are compared after expansion and across the whole atlas. A still called "a_0" therefore
  // collides with the first frame of an animated sprite "a". The set stores its own copy of the
  // name before the job is moved away.
  auto addFrame = [&](FrameJob job, const std::string& where) {
    if (!names.insert(job.name).second) return ctx.Fail(where, "sprite name '" + job.name + "' is used twice");
    m.frames.push_back(std::move(job));
    return true;
  };
  const Json& sprites = root["sprites"];
  for (size_t k = 0; k < sprites.size(); ++k) {
    const Json& e = sprites[k];
    std::string where = "sprites[" + std::to_string(k) + "]";
    if (!CheckKeys(ctx, e, where,
                   {"name", "svg", "params", "pivot", "slice", "scale", "rig", "states", "frames", "fps",
                    "loop", "comment"}))
      return fail();
    if (!e.contains("name") || !e["name"].is_string() || e["name"].get<std::string>().empty()) {
      ctx.Fail(where + ".name", "must be the sprite name");
      return fail();
    }
    const std::string name = e["name"].get<std::string>();
    where += " (" + name + ")";
    if (!e.contains("svg") || !e["svg"].is_string()) {
      ctx.Fail(where + ".svg", "must be the SVG file, relative to the atlas folder");
      return fail();
    }
    // Holds what all frames of this entry share. Each frame starts from a fresh copy, so
    // parameters evaluated for one frame can't leak into the next.
    FrameJob base;
    base.svg = e["svg"].get<std::string>();
    base.pivot = defaultPivot;
    if (e.contains("pivot") && !ReadPivot(ctx, e["pivot"], where + ".pivot", base.pivot)) return fail();
    if (e.contains("slice") && !ReadSlice(ctx, e["slice"], where + ".slice", base.slice)) return fail();
    if (e.contains("scale")) {
      if (!e["scale"].is_number() || e["scale"].get<double>() <= 0 || e["scale"].get<double>() > 16) {
        ctx.Fail(where + ".scale", "must be a number above 0 and at most 16");
        return fail();
      }
      base.scale = e["scale"].get<double>();
    }
    const Json params = e.value("params", Json());

    if (e.contains("rig")) {
      if (e.contains("frames")) {
        ctx.Fail(where + ".frames", "a rigged sprite takes its frames from the rig's states");
        return fail();
      }
      const std::string rigName = e["rig"].is_string() ? e["rig"].get<std::string>() : "";
      // Points into rigs, as the chosen states do below. This stays valid because rigs is not
      // changed once the sprites are being read.
      const Rig* rig = nullptr;
      for (const auto& [n, r] : rigs)
        if (n == rigName) rig = &r;
      if (!rig) {
        ctx.Fail(where + ".rig", "no rig named '" + rigName + "' in rigs");
        return fail();
      }
      std::vector<const RigState*> chosen;
      if (e.contains("states")) {
        if (!e["states"].is_array()) {
          ctx.Fail(where + ".states", "must be a list of state names");
          return fail();
        }
        // The order of this list decides the order of the animations and frames. Naming a state
        // twice makes the load fail, because both expansions produce the same frame names.
        for (const Json& sn : e["states"]) {
          const RigState* found = nullptr;
          for (const auto& s : rig->states)
            if (sn.is_string() && s.name == sn.get<std::string>()) found = &s;
          if (!found) {
            ctx.Fail(where + ".states", "rig '" + rigName + "' has no state " + sn.dump());
            return fail();
          }
          chosen.push_back(found);
        }
      } else {
        for (const auto& s : rig->states) chosen.push_back(&s);
      }
      for (const RigState* s : chosen) {
        // A sprite "hero" with a two-frame state "run" gives the animation "hero/run" and the
        // frames "hero/run_0" and "hero/run_1".
        const std::string anim = name + "/" + s->name;
        m.animations.push_back({anim, s->frames, s->fps, s->loop});
        for (int i = 0; i < s->frames; ++i) {
          FrameJob job = base;
          job.name = anim + "_" + std::to_string(i);
          // Layers go from general to specific: built-ins, rig, sprite, state, with later ones
          // overriding earlier ones. Values are computed as each layer is applied, not afterwards.
          // If the rig sets size to 10 and half to "=size/2", a sprite that sets size to 12 still
          // gets half = 5 unless it sets half too.
          SetFrameBuiltins(job.params, i, s->frames, s->loop);
          if (!ApplyParams(ctx, rig->params, "rigs." + rigName + ".params", job.params) ||
              !ApplyParams(ctx, params, where + ".params", job.params) ||
              !ApplyParams(ctx, s->params, "rigs." + rigName + ".states." + s->name + ".params", job.params) ||
              !addFrame(std::move(job), where))
            return fail();
        }
      }
    } else if (e.contains("frames")) {
      int frames = 1;
      double fps = 10;
      bool loop = false;
      if (!ReadAnimationTiming(ctx, e, where, frames, fps, loop)) return fail();
      // Here the animation carries the sprite's bare name, with no state part.
      m.animations.push_back({name, frames, fps, loop});
      for (int i = 0; i < frames; ++i) {
        FrameJob job = base;
        job.name = name + "_" + std::to_string(i);
        SetFrameBuiltins(job.params, i, frames, loop);
        if (!ApplyParams(ctx, params, where + ".params", job.params) || !addFrame(std::move(job), where))
          return fail();
      }
    } else {
      // A still has no timing, so these keys are reported instead of being dropped.
      if (e.contains("states") || e.contains("fps") || e.contains("loop")) {
        ctx.Fail(where, "states, fps and loop need a rig or frames");
        return fail();
      }
      FrameJob job = base;
      job.name = name;
      // A still counts as frame 0 of 1 with t = 0, so a template that uses i, n or t also works
      // without animation.
      SetFrameBuiltins(job.params, 0, 1, false);
      if (!ApplyParams(ctx, params, where + ".params", job.params) || !addFrame(std::move(job), where))
        return fail();
    }
  }
  // An empty sprites list is accepted and yields a manifest without frames.
  return m;
}

}  // namespace art
