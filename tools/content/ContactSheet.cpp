/*
 * Loads the atlas indexes with their page images, computes the sheet's size, then draws a titled
 * grid for each atlas and writes the PNG. Loading comes first because the sheet's height depends
 * on the sprite counts. The sizing pass and the drawing pass use the same row formula and
 * constants, so a change to the layout has to be made in both.
 */
#include "ContactSheet.h"

#include <algorithm>
#include <cmath>
#include <map>

#include <cairo.h>

#include "engine/render/AtlasIndex.h"

namespace content {
namespace {

constexpr int kCellW = 132;
// Must leave room under the picture for two lines of name, whose baselines lie 110 and 121 pixels
// below the cell's top.
constexpr int kCellH = 124;
constexpr int kBoxH = 96;     // picture area of a cell
constexpr int kHeaderH = 34;
constexpr int kMargin = 12;

// An index and its page surfaces, stored in the order of index.Pages() so that a sprite's page
// number selects its surface.
struct LoadedAtlas {
  engine::AtlasIndex index;
  std::vector<cairo_surface_t*> pages;
};

}  // namespace

bool ContactSheet::Write(const std::vector<std::string>& indexPaths, const std::string& outPng, int columns,
                         std::string& error) {
  std::vector<LoadedAtlas> atlases;
  auto release = [&]() {
    for (auto& a : atlases)
      for (auto* s : a.pages) cairo_surface_destroy(s);
  };
  for (const auto& path : indexPaths) {
    auto index = engine::AtlasIndex::Load(path, error);
    if (!index) {
      release();
      return false;
    }
    LoadedAtlas a{std::move(*index), {}};
    for (const auto& page : a.index.Pages()) {
      cairo_surface_t* s = cairo_image_surface_create_from_png(page.image.c_str());
      // Cairo returns an error surface rather than null, so a missing or broken file shows up only
      // in the status.
      if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
        error = page.image + ": cannot read the atlas page (named by " + path + ")";
        cairo_surface_destroy(s);
        release();
        return false;
      }
      // Sprite rectangles are given in page pixels, so a page of another size would be cut in the
      // wrong places.
      if (cairo_image_surface_get_width(s) != page.width || cairo_image_surface_get_height(s) != page.height) {
        error = page.image + ": its size differs from the size in " + path;
        cairo_surface_destroy(s);
        release();
        return false;
      }
      a.pages.push_back(s);
    }
    atlases.push_back(std::move(a));
  }

  int height = kMargin;
  for (const auto& a : atlases) {
    // Rounds up to whole rows: 15 sprites in 14 columns give (15 + 13) / 14 = 2. This needs
    // columns to be at least 1.
    int rows = (int(a.index.size()) + columns - 1) / columns;
    height += kHeaderH + rows * kCellH + kMargin;
  }
  const int width = kMargin * 2 + columns * kCellW;
  cairo_surface_t* sheet = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
  cairo_t* cr = cairo_create(sheet);
  cairo_set_source_rgb(cr, 0.5, 0.5, 0.52);
  cairo_paint(cr);
  cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);

  int y = kMargin;
  for (const auto& a : atlases) {
    cairo_set_source_rgb(cr, 0.12, 0.12, 0.14);
    cairo_set_font_size(cr, 20);
    cairo_move_to(cr, kMargin, y + 24);
    std::string title = "atlas " + a.index.Name() + " - " + std::to_string(a.index.size()) + " sprites";
    cairo_show_text(cr, title.c_str());
    y += kHeaderH;
    int k = 0;
    for (const auto& f : a.index) {
      const int cx = kMargin + (k % columns) * kCellW;
      const int cy = y + (k / columns) * kCellH;
      // A slightly lighter box marks the cell; a dot marks the pivot.
      cairo_set_source_rgb(cr, 0.55, 0.55, 0.57);
      cairo_rectangle(cr, cx + 2, cy + 2, kCellW - 4, kBoxH);
      cairo_fill(cr);
      // The 1.0 prevents enlarging. A 248 x 46 sprite gets min(1, 124 / 248, 92 / 46) = 0.5 and is
      // drawn 124 x 23.
      double scale = std::min({1.0, double(kCellW - 8) / f.rect.w, double(kBoxH - 4) / f.rect.h});
      double dw = f.rect.w * scale, dh = f.rect.h * scale;
      double dx = cx + (kCellW - dw) / 2, dy = cy + 2 + (kBoxH - dh) / 2;
      cairo_save(cr);
      cairo_rectangle(cr, dx, dy, dw, dh);
      // The whole page is painted below, so the clip is what keeps neighbouring sprites out of the
      // cell.
      cairo_clip(cr);
      cairo_translate(cr, dx, dy);
      cairo_scale(cr, scale, scale);
      // After the translate and scale, user units are page pixels; the negative offset brings the
      // sprite's corner to the cell's drawing position.
      cairo_set_source_surface(cr, a.pages[f.page], -f.rect.x, -f.rect.y);
      cairo_paint(cr);
      // Drops the clip and the scale, so the guide lines, the dot and the name are drawn in sheet
      // pixels.
      cairo_restore(cr);
      if (f.IsSliced()) {
        cairo_set_source_rgba(cr, 0.1, 0.9, 0.9, 0.8);
        cairo_set_line_width(cr, 1);
        // The slice borders are ordered left, bottom, right, top in sprite pixels, and are scaled
        // like the picture.
        double l = dx + f.slice[0] * scale, r = dx + dw - f.slice[2] * scale;
        double t = dy + f.slice[3] * scale, b = dy + dh - f.slice[1] * scale;
        cairo_move_to(cr, l, dy); cairo_line_to(cr, l, dy + dh);
        cairo_move_to(cr, r, dy); cairo_line_to(cr, r, dy + dh);
        cairo_move_to(cr, dx, t); cairo_line_to(cr, dx + dw, t);
        cairo_move_to(cr, dx, b); cairo_line_to(cr, dx + dw, b);
        cairo_stroke(cr);
      }
      cairo_set_source_rgb(cr, 1, 0.2, 0.6);
      // The pivot is a fraction of the sprite with y counted upwards, while cairo's y runs down:
      // pivot (0.5, 0) lands at the middle of the bottom edge.
      cairo_arc(cr, dx + f.pivot[0] * dw, dy + (1 - f.pivot[1]) * dh, 2, 0, 2 * M_PI);
      cairo_fill(cr);

      // The name, cut into two lines at a '/' when it is too wide.
      cairo_set_source_rgb(cr, 0.05, 0.05, 0.07);
      cairo_set_font_size(cr, 9.5);
      std::string n = f.name, second;
      cairo_text_extents_t ext;
      cairo_text_extents(cr, n.c_str(), &ext);
      if (ext.x_advance > kCellW - 4) {
        // The search starts before the last character, so a trailing '/' cannot leave the second
        // line empty. "ui/panel/gold" becomes "ui/panel/" and "gold".
        size_t cut = n.rfind('/', n.size() - 2);
        if (cut != std::string::npos) {
          second = n.substr(cut + 1);
          n = n.substr(0, cut + 1);
        }
      }
      cairo_move_to(cr, cx + 3, cy + kBoxH + 14);
      cairo_show_text(cr, n.c_str());
      if (!second.empty()) {
        cairo_move_to(cr, cx + 3, cy + kBoxH + 25);
        cairo_show_text(cr, second.c_str());
      }
      ++k;
    }
    // Has to advance by what the sizing pass reserved for this atlas, or later atlases run off the
    // sheet.
    y += ((int(a.index.size()) + columns - 1) / columns) * kCellH + kMargin;
  }
  cairo_destroy(cr);
  cairo_status_t st = cairo_surface_write_to_png(sheet, outPng.c_str());
  cairo_surface_destroy(sheet);
  release();
  if (st != CAIRO_STATUS_SUCCESS) {
    error = outPng + ": cannot write the contact sheet";
    return false;
  }
  return true;
}

}  // namespace content
