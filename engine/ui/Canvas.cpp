/*
 * Keeps a shared list of enabled canvases and works out how a root canvas maps to the screen.
 * OnEnable and OnDisable maintain the list, and RootCanvasesInOrder filters and sorts it afresh at
 * each call. Searches through parents skip disabled canvases, so a canvas can become or stop being
 * a root when one above it is switched.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Archive.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Screen.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"

namespace engine {

namespace {
// The list is built on first use, so it does not depend on the order in which static objects are
// initialized.
std::vector<Canvas*>& Enabled() {
  static std::vector<Canvas*> list;
  return list;
}
uint64_t g_enableSerial = 0;
}  // namespace

// Removal is repeated here so that the list never keeps a pointer to a destroyed canvas; if it is
// already gone, nothing is erased.
Canvas::~Canvas() { OnDisable(); }

void Canvas::Fields(Archive& a) { a.Field("sortingOrder", _sortingOrder); }

void Canvas::Awake() {
  RectTransform* rt = RequireRectTransform(this);
  if (rt) {
    rt->SetDrivenBy(this);
    // The centred pivot matches SyncTransform, which puts the position at the screen's centre.
    rt->SetPivot(Vector2(0.5f, 0.5f));
  }
  SyncTransform();
}

void Canvas::SyncTransform() {
  Transform* t = GetTransform();
  if (!t || !IsRootCanvas()) return;
  const float s = GetScaleFactor();
  // Only x and y follow the screen, z is kept: a 1920 by 1080 screen gives (960, 540).
  t->SetLocalPosition(Vector3(Screen::Width() * 0.5f, Screen::Height() * 0.5f, t->GetLocalPosition().z));
  t->SetLocalScale(Vector3(s, s, 1.0f));
}

void Canvas::OnEnable() {
  // Each enabling takes a new serial, so a canvas that is enabled again sorts after its equals.
  _enableSerial = ++g_enableSerial;
  auto& list = Enabled();
  if (std::find(list.begin(), list.end(), this) == list.end()) list.push_back(this);
  SyncTransform();
}

void Canvas::OnDisable() {
  auto& list = Enabled();
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

void Canvas::OnDestroy() {
  OnDisable();
  // The driver is cleared only if it is still this canvas, so another driver's claim survives.
  if (RectTransform* rt = GetRectTransform(); rt && rt->GetDrivenBy() == this) rt->SetDrivenBy(nullptr);
}

RectTransform* Canvas::GetRectTransform() const { return GetComponent<RectTransform>(); }

bool Canvas::IsRootCanvas() const {
  Transform* t = GetTransform();
  for (Transform* p = t ? t->GetParent() : nullptr; p; p = p->GetParent()) {
    if (auto* c = p->GetGameObject()->GetComponent<Canvas>(); c && c->IsEnabled()) return false;
  }
  return true;
}

// A nested canvas takes the factor of its root and ignores a scaler on its own object.
float Canvas::GetScaleFactor() const {
  if (!IsRootCanvas()) {
    for (Transform* p = GetTransform()->GetParent(); p; p = p->GetParent()) {
      if (auto* c = p->GetGameObject()->GetComponent<Canvas>(); c && c->IsEnabled() && c->IsRootCanvas())
        return c->GetScaleFactor();
    }
  }
  auto* scaler = GetComponent<CanvasScaler>();
  if (!scaler || !scaler->IsEnabled()) return 1.0f;
  return scaler->ScaleFactorFor(static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height()));
}

// At a scale factor of 1.5, a 1920 by 1080 screen measures 1280 by 720 units.
Vector2 Canvas::GetCanvasSize() const {
  const float s = GetScaleFactor();
  return Vector2(Screen::Width() / s, Screen::Height() / s);
}

glm::mat4 Canvas::RootMatrix() const {
  const float s = GetScaleFactor();
  // Points are scaled first and then moved: with factor 2 on an 800 by 600 screen, (10, 0) lands
  // on (420, 300).
  const glm::mat4 m = glm::translate(glm::mat4(1.0f), Vector3(Screen::Width() * 0.5f, Screen::Height() * 0.5f, 0));
  return glm::scale(m, Vector3(s, s, 1.0f));
}

std::vector<Canvas*> Canvas::RootCanvasesInOrder() {
  std::vector<Canvas*> out;
  for (Canvas* c : Enabled()) {
    if (c->IsActiveAndEnabled() && c->IsRootCanvas()) out.push_back(c);
  }
  std::stable_sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) {
    if (a->_sortingOrder != b->_sortingOrder) return a->_sortingOrder < b->_sortingOrder;
    return a->_enableSerial < b->_enableSerial;
  });
  return out;
}

void Canvas::ForceUpdateCanvases() {
  if (UISystem* ui = UISystem::Current()) {
    ui->UpdateLayout();
    return;
  }
  // Without a current UISystem the layout pass runs directly on each root, reusing one scratch
  // list.
  std::vector<UIElement> scratch;
  for (Canvas* c : RootCanvasesInOrder()) UILayoutPass::Run(*c, scratch);
}

Canvas* Canvas::Of(const Component* element) {
  for (Transform* t = element ? element->GetTransform() : nullptr; t; t = t->GetParent()) {
    if (auto* c = t->GetGameObject()->GetComponent<Canvas>(); c && c->IsEnabled()) return c;
  }
  return nullptr;
}

}  // namespace engine
