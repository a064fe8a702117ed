/*
 * Turns SVG text into straight-alpha pixels: librsvg parses and draws it onto a cairo surface,
 * then a loop converts that surface into an Image. The handle, error, context and surface are
 * plain C objects, so an early return has to free those that exist at that point.
 */
#include "SvgRasterizer.h"

#include <cmath>

#include <cairo.h>
#include <librsvg/rsvg.h>

namespace art {

std::optional<Image> SvgRasterizer::Render(const std::string& svgText, double scale, const std::string& origin,
                                           std::string& error) {
  GError* gerr = nullptr;
  RsvgHandle* handle =
      rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(svgText.data()), svgText.size(), &gerr);
  if (!handle) {
    error = origin + ": the SVG does not parse: " + (gerr ? gerr->message : "unknown error");
    if (gerr) g_error_free(gerr);
    return std::nullopt;
  }
  gdouble w = 0, h = 0;
  if (!rsvg_handle_get_intrinsic_size_in_pixels(handle, &w, &h) || w <= 0 || h <= 0) {
    g_object_unref(handle);
    error = origin + ": the root <svg> needs width and height in px (its size at 1x)";
    return std::nullopt;
  }
  int pw = int(std::lround(w * scale));
  int ph = int(std::lround(h * scale));
  // Checked before the surface is created, which bounds its memory: 8192 x 8192 pixels at 4 bytes
  // is 256 MiB.
  if (pw < 1 || ph < 1 || pw > 8192 || ph > 8192) {
    g_object_unref(handle);
    error = origin + ": rendered size " + std::to_string(pw) + "x" + std::to_string(ph) + " is out of range";
    return std::nullopt;
  }
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, pw, ph);
  cairo_t* cr = cairo_create(surface);
  RsvgRectangle viewport{0, 0, double(pw), double(ph)};
  gboolean ok = rsvg_handle_render_document(handle, cr, &viewport, &gerr);
  cairo_destroy(cr);
  g_object_unref(handle);
  if (!ok) {
    error = origin + ": the SVG does not render: " + (gerr ? gerr->message : "unknown error");
    if (gerr) g_error_free(gerr);
    cairo_surface_destroy(surface);
    return std::nullopt;
  }
  // Cairo requires a flush before its pixel memory is read directly.
  cairo_surface_flush(surface);
  Image img(pw, ph);
  const unsigned char* data = cairo_image_surface_get_data(surface);
  int stride = cairo_image_surface_get_stride(surface);
  for (int y = 0; y < ph; ++y) {
    // Rows are found by stride, since cairo may pad them, while Image has no padding.
    const uint32_t* row = reinterpret_cast<const uint32_t*>(data + size_t(y) * stride);
    for (int x = 0; x < pw; ++x) {
      // Cairo stores premultiplied ARGB in native words; undo the premultiply.
      uint32_t p = row[x];
      uint8_t a = uint8_t(p >> 24);
      uint8_t* o = img.At(x, y);
      // Leaves out alpha 0, which the division below could not take.
      if (a == 0) {
        o[0] = o[1] = o[2] = o[3] = 0;
        continue;
      }
      // Half of the alpha is added to round to nearest: c = 64 at a = 128 gives (16320 + 64) / 128
      // = 128. The cap keeps a channel larger than its alpha from wrapping past 255.
      auto un = [a](uint32_t c) { return uint8_t(std::min<uint32_t>(255, (c * 255 + a / 2) / a)); };
      o[0] = un((p >> 16) & 0xff);
      o[1] = un((p >> 8) & 0xff);
      o[2] = un(p & 0xff);
      o[3] = a;
    }
  }
  cairo_surface_destroy(surface);
  return img;
}

}  // namespace art
