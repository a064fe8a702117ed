/*
 * Loads an atlas index from JSON into pages, frames and animations, checking each field before it
 * is stored. Load reads the file and hands the text to Parse, which works in a fixed order:
 * header, pages, frames, animations. Each stage leans on the one before, as frames are checked
 * against their page's size and animations against the frame names. The first problem ends the
 * parse with a message in `error` and no index, so a caller never gets a half-filled one. Find and
 * FindAnimation then look up entries by name.
 */
#include "engine/render/AtlasIndex.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

namespace engine {
namespace {

using Json = nlohmann::json;

// Reads one whole number field of `obj`; false with `error` set when it is
// missing, not a whole number, or below `minimum`.
// Far above any animation's pace; keeps the frame time a normal float.
constexpr double kMaxFps = 1000;

// Accepts whole numbers from `minimum` to 1 << 20 (1048576) and leaves `out` alone on failure. The
// upper limit keeps later sums such as x + w far from int overflow. A number written as 3.0 is
// refused, since the JSON library holds it as floating point.
bool ReadInt(const Json& obj, const char* key, int minimum, const std::string& where, int& out,
             std::string& error) {
  auto it = obj.find(key);
  if (it == obj.end() || !it->is_number_integer() || it->get<long long>() < minimum ||
      it->get<long long>() > 1 << 20) {
    error = where + "." + key + ": must be a whole number of at least " + std::to_string(minimum);
    return false;
  }
  out = it->get<int>();
  return true;
}

// An empty text counts as missing, so names and image paths that get through have at least one
// character.
bool ReadString(const Json& obj, const char* key, const std::string& where, std::string& out,
                std::string& error) {
  auto it = obj.find(key);
  if (it == obj.end() || !it->is_string() || it->get<std::string>().empty()) {
    error = where + "." + key + ": must be a non-empty text";
    return false;
  }
  out = it->get<std::string>();
  return true;
}

}  // namespace

std::optional<AtlasIndex> AtlasIndex::Load(const std::string& path, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = path + ": cannot open the atlas index";
    return std::nullopt;
  }
  std::ostringstream ss;
  ss << in.rdbuf();
  // The file's own folder becomes the base for the page images, and its path is the origin named
  // in error messages.
  return Parse(ss.str(), path, std::filesystem::path(path).parent_path().string(), error);
}

std::optional<AtlasIndex> AtlasIndex::Parse(const std::string& text, const std::string& origin,
                                            const std::string& folder, std::string& error) {
  // The false turns off exceptions: bad JSON comes back as a discarded value, tested on the next
  // line.
  Json root = Json::parse(text, nullptr, false);
  if (root.is_discarded() || !root.is_object()) {
    error = origin + ": not a valid JSON object";
    return std::nullopt;
  }
  // Puts the origin in front of the message and returns the empty result, so each check below can
  // fail in one statement. `why` carries the text from the Read helpers to here.
  auto fail = [&](const std::string& message) -> std::optional<AtlasIndex> {
    error = origin + ": " + message;
    return std::nullopt;
  };
  const auto format = root.find("format");
  if (format == root.end() || !format->is_string() || *format != "hordefall-atlas")
    return fail("format: must be \"hordefall-atlas\"");
  if (!root.contains("version") || root["version"] != 1) return fail("version: only version 1 is understood");

  AtlasIndex index;
  std::string why;
  if (!ReadString(root, "atlas", "(root)", index._name, why)) return fail(why);

  // A missing key becomes a null value, which fails the array test below like any other wrong
  // type. The conditional yields a temporary copy, kept alive by the const reference.
  const Json& pages = root.contains("pages") ? root["pages"] : Json();
  if (!pages.is_array() || pages.empty()) return fail("pages: must be a non-empty list");
  // With an empty folder the image name is kept as written. Otherwise it is joined to the folder;
  // an absolute image path would replace the folder, as std::filesystem does when joining.
  auto resolve = [&](const std::string& image) {
    return folder.empty() ? image : (std::filesystem::path(folder) / image).string();
  };
  for (size_t k = 0; k < pages.size(); ++k) {
    const std::string where = "pages[" + std::to_string(k) + "]";
    const Json& p = pages[k];
    if (!p.is_object()) return fail(where + ": must be an object");
    AtlasPage page;
    if (!ReadString(p, "image", where, page.image, why) || !ReadString(p, "image2x", where, page.image2x, why) ||
        !ReadInt(p, "width", 1, where, page.width, why) || !ReadInt(p, "height", 1, where, page.height, why))
      return fail(why);
    page.image = resolve(page.image);
    page.image2x = resolve(page.image2x);
    index._pages.push_back(std::move(page));
  }

  // Unlike pages, the list may be empty, but the key itself must be there.
  const Json& frames = root.contains("frames") ? root["frames"] : Json();
  if (!frames.is_array()) return fail("frames: must be a list");
  index._frames.reserve(frames.size());
  for (size_t k = 0; k < frames.size(); ++k) {
    std::string where = "frames[" + std::to_string(k) + "]";
    const Json& f = frames[k];
    if (!f.is_object()) return fail(where + ": must be an object");
    SpriteFrame frame;
    // Read first and on its own, so that errors from the fields after it can show the sprite's
    // name as well as its position in the list.
    if (!ReadString(f, "name", where, frame.name, why)) return fail(why);
    where += " (" + frame.name + ")";
    if (!ReadInt(f, "page", 0, where, frame.page, why) || !ReadInt(f, "x", 0, where, frame.rect.x, why) ||
        !ReadInt(f, "y", 0, where, frame.rect.y, why) || !ReadInt(f, "w", 1, where, frame.rect.w, why) ||
        !ReadInt(f, "h", 1, where, frame.rect.h, why))
      return fail(why);
    // Must come before the page is looked up below; ReadInt has already ruled out negative
    // numbers.
    if (frame.page >= int(index._pages.size())) return fail(where + ".page: there is no page " + std::to_string(frame.page));
    const AtlasPage& page = index._pages[frame.page];
    // Touching the edge is allowed: on a page 1024 wide, x 960 with w 64 ends at 1024 and passes,
    // while x 961 is refused.
    if (frame.rect.x + frame.rect.w > page.width || frame.rect.y + frame.rect.h > page.height)
      return fail(where + ": rectangle reaches outside its page");
    auto pv = f.find("pivot");
    if (pv == f.end() || !pv->is_array() || pv->size() != 2 || !(*pv)[0].is_number() || !(*pv)[1].is_number())
      return fail(where + ".pivot: must be [x, y]");
    // Checked as read, before it becomes a float.
    const double px = (*pv)[0].get<double>(), py = (*pv)[1].get<double>();
    // Tested as double because rounding to float could turn a value just above 1 into exactly 1
    // and hide it.
    if (!(px >= 0 && px <= 1 && py >= 0 && py <= 1)) return fail(where + ".pivot: must lie within 0 to 1");
    frame.pivot = {static_cast<float>(px), static_cast<float>(py)};
    // Without the key the borders keep their default of zero, meaning not sliced. A key that is
    // present must be a full list of four.
    if (auto sl = f.find("slice"); sl != f.end()) {
      if (!sl->is_array() || sl->size() != 4) return fail(where + ".slice: must be [left, bottom, right, top]");
      int64_t border[4];
      for (size_t s = 0; s < 4; ++s) {
        const Json& b = (*sl)[s];
        // An unsigned number above the signed range is refused like a negative one.
        if (!b.is_number_integer() || (b.is_number_unsigned() && b.get<uint64_t>() > (1u << 20)) ||
            b.get<int64_t>() < 0 || b.get<int64_t>() > (1 << 20))
          return fail(where + ".slice: borders must be whole numbers of at least 0");
        border[s] = b.get<int64_t>();
      }
      // Opposite borders may meet but not overlap: on a sprite 64 wide, left 30 and right 34 pass,
      // left 30 and right 40 do not. Indices 0 and 2 are left and right, 1 and 3 bottom and top.
      if (border[0] + border[2] > frame.rect.w || border[1] + border[3] > frame.rect.h)
        return fail(where + ".slice: borders are wider than the sprite");
      for (size_t s = 0; s < 4; ++s) frame.slice[s] = static_cast<int>(border[s]);
    }
    // The size before the push is the position this frame is about to take. emplace does not
    // overwrite an existing entry, so its false result reveals a duplicate. The name is copied
    // here, before the frame is moved away below.
    if (!index._byName.emplace(frame.name, index._frames.size()).second)
      return fail(where + ".name: the name is used twice");
    index._frames.push_back(std::move(frame));
  }

  // Optional: an atlas without this key simply has no animations.
  if (auto anims = root.find("animations"); anims != root.end()) {
    if (!anims->is_array()) return fail("animations: must be a list");
    for (size_t k = 0; k < anims->size(); ++k) {
      const std::string where = "animations[" + std::to_string(k) + "]";
      const Json& a = (*anims)[k];
      if (!a.is_object()) return fail(where + ": must be an object");
      SpriteAnimation anim;
      if (!ReadString(a, "name", where, anim.name, why) || !ReadInt(a, "frames", 1, where, anim.frames, why))
        return fail(why);
      auto fps = a.find("fps");
      if (fps == a.end() || !fps->is_number() || !(fps->get<double>() > 0 && fps->get<double>() <= kMaxFps))
        return fail(where + ".fps: must be above 0 and at most " + std::to_string(int(kMaxFps)));
      anim.fps = static_cast<float>(fps->get<double>());
      if (auto loop = a.find("loop"); loop != a.end()) {
        if (!loop->is_boolean()) return fail(where + ".loop: must be true or false");
        anim.loop = loop->get<bool>();
      }
      // Needs all frames to be in the name table already, which is why animations are parsed last.
      // An animation "walk" with 3 frames requires walk_0, walk_1 and walk_2.
      for (int i = 0; i < anim.frames; ++i)
        if (!index.Find(anim.FrameName(i))) return fail(where + ": frame " + anim.FrameName(i) + " is missing");
      index._animations.push_back(std::move(anim));
    }
  }
  return index;
}

// The table is keyed by std::string, so each lookup builds a temporary string from the view. It
// stores positions rather than pointers, so entries made during parsing stay right while _frames
// grows.
const SpriteFrame* AtlasIndex::Find(std::string_view name) const {
  auto it = _byName.find(std::string(name));
  return it == _byName.end() ? nullptr : &_frames[it->second];
}

// Scans the list in file order and returns the first match, or null. The pointer refers into
// _animations, so it must not outlive the index.
const SpriteAnimation* AtlasIndex::FindAnimation(std::string_view name) const {
  for (const auto& a : _animations)
    if (a.name == name) return &a;
  return nullptr;
}

}  // namespace engine
