/*
 * Turns a manifest of SVG sprites into atlas pages and a JSON index. Render draws each frame at
 * its own scale and at twice that, spread over several threads; Write packs the frames onto pages
 * using their 1x sizes, paints each page at both resolutions and then writes the index. The two
 * steps are tied together by position: entry k of the rendered frames belongs to entry k of the
 * manifest's frames, so the list must reach Write in the same order and length. Both return false
 * with a text in error when something fails.
 */
#include "AtlasBuilder.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#include <thread>

#include <nlohmann/json.hpp>

#define STB_RECT_PACK_IMPLEMENTATION
#include <stb/stb_rect_pack.h>
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include "SvgRasterizer.h"

namespace fs = std::filesystem;

namespace art {
namespace {

// Returns false only when the file cannot be opened, and then leaves out untouched. Binary mode
// keeps the bytes as they are on disk.
bool ReadFile(const std::string& path, std::string& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream ss;
  ss << in.rdbuf();
  out = ss.str();
  return true;
}

struct Placement {
  // Stays -1 until the frame has been packed.
  int page = -1;
  int x = 0, y = 0;  // top-left of the sprite itself (padding excluded), 1x pixels
};

// Copies `src` into `page` at (x, y) and repeats its outermost pixels `extrude`
// pixels outwards, so that filtering at a sprite's edge never reads a
// neighbour's colour.
void Blit(Image& page, const Image& src, int x, int y, int extrude) {
  // The loops run past the sprite on every side while the source position is clamped into it. For
  // a sprite 4 wide and an extrude of 2, sx goes from -2 to 5 and reads columns 0, 0, 0, 1, 2, 3,
  // 3, 3; the corners repeat the corner pixel in the same way.
  for (int sy = -extrude; sy < src.height + extrude; ++sy) {
    int cy = std::clamp(sy, 0, src.height - 1);
    int py = y + sy;
    // Border pixels that would fall off the page are dropped.
    if (py < 0 || py >= page.height) continue;
    for (int sx = -extrude; sx < src.width + extrude; ++sx) {
      int cx = std::clamp(sx, 0, src.width - 1);
      int px = x + sx;
      if (px < 0 || px >= page.width) continue;
      const uint8_t* s = src.At(cx, cy);
      uint8_t* d = page.At(px, py);
      // All four channels are overwritten, not blended, so a sprite's transparent pixels reach the
      // page unchanged.
      d[0] = s[0];
      d[1] = s[1];
      d[2] = s[2];
      d[3] = s[3];
    }
  }
}

bool WritePng(const std::string& path, const Image& img, std::string& error) {
  // Four bytes a pixel and rows without gaps, hence the stride of width * 4.
  if (!stbi_write_png(path.c_str(), img.width, img.height, 4, img.pixels.data(), img.width * 4)) {
    error = path + ": cannot write the page image";
    return false;
  }
  return true;
}

std::string PageName(const std::string& atlas, int page, bool twice) {
  std::string base = atlas + (page == 0 ? "" : "_" + std::to_string(page));
  return base + (twice ? "@2x.png" : ".png");
}

}  // namespace

// Carries on after a failure so that one run reports every broken sprite. When it returns false,
// out may hold some finished frames and some empty ones.
bool AtlasBuilder::Render(const AtlasManifest& manifest, const std::string& artDir,
                          std::vector<RenderedFrame>& out, std::string& error) const {
  // Read each SVG once; frames of one animation share their template.
  std::map<std::string, std::string> sources;
  std::vector<std::string> errors;
  for (const FrameJob& job : manifest.frames) {
    if (sources.count(job.svg)) continue;
    std::string text;
    if (!ReadFile((fs::path(artDir) / job.svg).string(), text)) {
      errors.push_back((fs::path(artDir) / job.svg).string() + ": cannot read (named by sprite '" + job.name + "')");
      // The empty entry marks the source as seen, so a file shared by many frames is reported
      // once, and it makes the workers pass over those frames.
      sources[job.svg] = "";
      continue;
    }
    sources[job.svg] = std::move(text);
  }
  // Both lists get their full size before any thread starts. Each worker then writes only to the
  // elements of the index it drew, so no lock is needed and nothing is reallocated under another
  // thread.
  out.assign(manifest.frames.size(), {});
  std::vector<std::string> frameErrors(manifest.frames.size());
  std::atomic<size_t> next{0};
  auto worker = [&]() {
    // The atomic increment hands each index to exactly one worker, and a worker that gets slow
    // sprites just takes fewer of them.
    for (size_t k = next++; k < manifest.frames.size(); k = next++) {
      const FrameJob& job = manifest.frames[k];
      // Every key was entered by the loop above, so this lookup never inserts; a missing key would
      // make the threads change the map at the same time.
      const std::string& text = sources[job.svg];
      if (text.empty()) continue;
      const std::string origin = (fs::path(artDir) / job.svg).string() + " (sprite " + job.name + ")";
      std::string why;
      auto expanded = job.params.Expand(text, why);
      if (!expanded) {
        frameErrors[k] = origin + ": " + why;
        continue;
      }
      auto a = SvgRasterizer::Render(*expanded, job.scale, origin, why);
      // The 2x image is drawn afresh from the SVG at double scale, not enlarged from the 1x one,
      // so it gains real detail. It is skipped when the first drawing fails, which keeps that
      // failure's message in why.
      auto b = a ? SvgRasterizer::Render(*expanded, job.scale * 2, origin, why) : std::nullopt;
      if (!a || !b) {
        frameErrors[k] = why;
        continue;
      }
      out[k].x1 = std::move(*a);
      out[k].x2 = std::move(*b);
    }
  };
  std::vector<std::thread> pool;
  int n = std::min<int>(_threads, int(manifest.frames.size()));
  // Starts at 1 because the calling thread works too: 8 threads allowed and 3 frames give n = 3,
  // so two threads are started. With n at 1 or less everything runs on the caller.
  for (int t = 1; t < n; ++t) pool.emplace_back(worker);
  worker();
  for (auto& th : pool) th.join();
  // Collected by index after the join, so the messages come in manifest order however the threads
  // were timed.
  for (auto& e : frameErrors)
    if (!e.empty()) errors.push_back(e);
  if (!errors.empty()) {
    error.clear();
    for (auto& e : errors) error += e + "\n";
    return false;
  }
  return true;
}

// Packs everything before it writes anything, so a sprite that is too large leaves no files
// behind. The index comes last, when all the pages it names have been written.
bool AtlasBuilder::Write(const AtlasManifest& manifest, const std::vector<RenderedFrame>& frames,
                         const std::string& outDir, std::string& error) const {
  const int pad = manifest.padding;
  // With a padding of 4 the extrude is 2. Neighbouring sprites lie at least 8 pixels apart, each
  // spreads 2 into the gap, and 4 are left between them.
  const int extrude = std::max(1, pad / 2);
  std::vector<Placement> placed(frames.size());

  // Pack what is left onto one page after another. Each page is the smallest
  // power-of-two size (up to the limit) that takes every remaining frame,
  // then cut down to the height its frames use.
  std::vector<int> remaining(frames.size());
  for (size_t k = 0; k < frames.size(); ++k) remaining[k] = int(k);
  std::vector<std::pair<int, int>> pageSizes;
  while (!remaining.empty()) {
    long long area = 0;
    for (int k : remaining) {
      const Image& img = frames[k].x1;
      // The padding counts on both sides: with a limit of 1024 and a padding of 4, a sprite may be
      // at most 1016 wide or high. Checking here names the sprite at fault before any packing is
      // tried.
      if (img.width + 2 * pad > manifest.maxPageSize || img.height + 2 * pad > manifest.maxPageSize) {
        error = "atlas " + manifest.atlas + ": sprite " + manifest.frames[k].name + " (" +
                std::to_string(img.width) + "x" + std::to_string(img.height) +
                ") does not fit a page of " + std::to_string(manifest.maxPageSize);
        return false;
      }
      area += (long long)(img.width + 2 * pad) * (img.height + 2 * pad);
    }
    // Starts from the smallest page whose area could hold the frames, since anything smaller is
    // bound to fail. For an area of 10000 it goes 64x64 (4096), 128x64 (8192), 128x128 (16384) and
    // stops.
    int w = 64, h = 64;
    while ((long long)w * h < area && (w < manifest.maxPageSize || h < manifest.maxPageSize)) {
      if (w <= h && w < manifest.maxPageSize) w *= 2;
      else h *= 2;
    }
    const int page = int(pageSizes.size());
    std::vector<stbrp_rect> rects;
    // Tries to pack, and doubles the shorter side and starts over if some frame did not fit. At
    // the size limit it accepts what fitted and leaves the rest for the next page.
    while (true) {
      rects.clear();
      for (int k : remaining) {
        stbrp_rect r{};
        // Carries the frame's index through the packer, so that its placement can be stored under
        // it afterwards.
        r.id = k;
        r.w = frames[k].x1.width + 2 * pad;
        r.h = frames[k].x1.height + 2 * pad;
        rects.push_back(r);
      }
      // One node for each pixel of width lets the packer work with exact widths; with fewer it may
      // have to round them up. The context points into this vector, which must therefore live
      // until the packing is done.
      std::vector<stbrp_node> nodes(w);
      stbrp_context ctx;
      stbrp_init_target(&ctx, w, h, nodes.data(), int(nodes.size()));
      bool all = stbrp_pack_rects(&ctx, rects.data(), int(rects.size())) == 1;
      if (all || (w >= manifest.maxPageSize && h >= manifest.maxPageSize)) break;
      if (w <= h) w *= 2;
      else h *= 2;
    }
    // The page is only as tall as its frames reach (rounded up to 4 pixels):
    // below them the power-of-two height that let the packing fit is empty,
    // and every empty row is texture memory the game would hold for nothing.
    int used = 0;
    // The packed height includes the lower padding. If the lowest frame ends at 181, the page
    // becomes (181 + 3) / 4 * 4 = 184 high, but never higher than the size it was packed in.
    for (const auto& r : rects) {
      if (r.was_packed) used = std::max(used, int(r.y + r.h));
    }
    h = std::min(h, std::max(4, (used + 3) / 4 * 4));
    std::vector<int> left;
    for (const auto& r : rects) {
      // The packer places the padded cell; adding the padding gives the corner of the sprite
      // itself.
      if (r.was_packed) placed[r.id] = {page, r.x + pad, r.y + pad};
      else left.push_back(r.id);
    }
    // If a round placed nothing, the next would start with the same frames and the loop would
    // never end.
    if (left.size() == remaining.size()) {
      error = "atlas " + manifest.atlas + ": packing made no progress";
      return false;
    }
    // Keeps the remaining frames in manifest order for the next page, so the packer gets its input
    // in a fixed order.
    std::sort(left.begin(), left.end());
    remaining = std::move(left);
    pageSizes.emplace_back(w, h);
  }

  std::error_code ec;
  // A failure here does not throw; it shows as a page that cannot be written.
  fs::create_directories(outDir, ec);
  for (int p = 0; p < int(pageSizes.size()); ++p) {
    auto [w, h] = pageSizes[p];
    // The 2x page doubles the page size, the positions and the extrude alike. One set of 1x
    // coordinates in the index therefore serves both images.
    Image one(w, h), two(w * 2, h * 2);
    for (size_t k = 0; k < frames.size(); ++k) {
      if (placed[k].page != p) continue;
      Blit(one, frames[k].x1, placed[k].x, placed[k].y, extrude);
      Blit(two, frames[k].x2, placed[k].x * 2, placed[k].y * 2, extrude * 2);
    }
    if (!WritePng((fs::path(outDir) / PageName(manifest.atlas, p, false)).string(), one, error) ||
        !WritePng((fs::path(outDir) / PageName(manifest.atlas, p, true)).string(), two, error))
      return false;
  }

  // The index is written by hand, one frame per line, so that a diff of two
  // builds reads easily; strings go through the JSON library for escaping.
  auto q = [](const std::string& s) { return nlohmann::json(s).dump(); };
  auto num = [](double v) { return ParamSet::FormatNumber(v); };
  std::ostringstream js;
  js << "{\n  \"format\": \"hordefall-atlas\",\n  \"version\": 1,\n  \"atlas\": " << q(manifest.atlas)
     << ",\n  \"pages\": [\n";
  for (int p = 0; p < int(pageSizes.size()); ++p) {
    js << "    {\"image\": " << q(PageName(manifest.atlas, p, false)) << ", \"image2x\": "
       << q(PageName(manifest.atlas, p, true)) << ", \"width\": " << pageSizes[p].first
       << ", \"height\": " << pageSizes[p].second << "}" << (p + 1 < int(pageSizes.size()) ? "," : "") << "\n";
  }
  js << "  ],\n  \"frames\": [\n";
  for (size_t k = 0; k < frames.size(); ++k) {
    const FrameJob& job = manifest.frames[k];
    // Position and size are in 1x pixels and leave out the padding, so they cover exactly the
    // sprite.
    js << "    {\"name\": " << q(job.name) << ", \"page\": " << placed[k].page << ", \"x\": " << placed[k].x
       << ", \"y\": " << placed[k].y << ", \"w\": " << frames[k].x1.width << ", \"h\": " << frames[k].x1.height
       << ", \"pivot\": [" << num(job.pivot[0]) << ", " << num(job.pivot[1]) << "]";
    // A slice of four zeros is left out, so a reader has to treat a missing slice as none.
    if (job.slice != std::array<int, 4>{0, 0, 0, 0})
      js << ", \"slice\": [" << job.slice[0] << ", " << job.slice[1] << ", " << job.slice[2] << ", "
         << job.slice[3] << "]";
    js << "}" << (k + 1 < frames.size() ? "," : "") << "\n";
  }
  js << "  ],\n  \"animations\": [\n";
  for (size_t k = 0; k < manifest.animations.size(); ++k) {
    const AnimationInfo& a = manifest.animations[k];
    // Only the number of frames is recorded here, not which ones they are.
    js << "    {\"name\": " << q(a.name) << ", \"frames\": " << a.frames << ", \"fps\": " << num(a.fps)
       << ", \"loop\": " << (a.loop ? "true" : "false") << "}" << (k + 1 < manifest.animations.size() ? "," : "")
       << "\n";
  }
  js << "  ]\n}\n";
  const std::string indexPath = (fs::path(outDir) / (manifest.atlas + ".json")).string();
  // The text is complete before the file is opened, and binary mode keeps the line ends the same
  // on every platform.
  std::ofstream out(indexPath, std::ios::binary | std::ios::trunc);
  out << js.str();
  // Also catches a file that could not be opened, since writing to such a stream leaves it failed.
  if (!out) {
    error = indexPath + ": cannot write the atlas index";
    return false;
  }
  return true;
}

}  // namespace art
