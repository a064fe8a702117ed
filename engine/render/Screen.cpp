/*
 * Holds the screen's size, safe area and density as process-wide values that setters replace and
 * getters read.
 */
#include "engine/render/Screen.h"

#include <algorithm>

namespace engine {

namespace {
int g_width = 1280;
int g_height = 720;
bool g_hasSafeArea = false;
Vector4 g_safeArea{0, 0, 0, 0};
float g_dpi = 96.0f;
}  // namespace

int Screen::Width() { return g_width; }
int Screen::Height() { return g_height; }

void Screen::SetSize(int width, int height) {
  // At least one pixel each way, so SetSize(0, 0) stores 1x1 and a division by the size stays
  // defined.
  g_width = std::max(1, width);
  g_height = std::max(1, height);
}

Vector4 Screen::SafeArea() {
  if (!g_hasSafeArea) return Vector4(0, 0, static_cast<float>(g_width), static_cast<float>(g_height));
  return g_safeArea;
}

void Screen::SetSafeArea(const Vector4& area) {
  g_safeArea = area;
  g_hasSafeArea = true;
}

void Screen::ClearSafeArea() { g_hasSafeArea = false; }

float Screen::Dpi() { return g_dpi; }
void Screen::SetDpi(float dpi) { g_dpi = dpi > 0 ? dpi : 96.0f; }

}  // namespace engine
