#include "engine/ui/UILayoutPass.h"

#include <typeinfo>
#include <unordered_map>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/FloatingLayer.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

std::unordered_map<const std::type_info*, uint8_t> g_roles;
// Objects come in runs of the same make-up; the last few answers are checked first.
const std::type_info* g_recentType[4] = {};
uint8_t g_recentRole[4] = {};
unsigned g_next = 0;

std::unordered_map<const std::type_info*, UILayoutPass::Placer>& Placers() {
  static std::unordered_map<const std::type_info*, UILayoutPass::Placer> placers;
  return placers;
}

}  // namespace

void UILayoutPass::SetPlacer(const std::type_info& type, Placer placer) {
  Placers()[&type] = placer;
  // Roles already worked out may lack the new one.
  g_roles.clear();
  for (auto& t : g_recentType) t = nullptr;
}

UILayoutPass::Placer UILayoutPass::PlacerOf(const Component& c) {
  static const std::type_info* lastType = nullptr;
  static Placer lastPlacer = nullptr;
  const std::type_info* type = &typeid(c);
  if (type == lastType) return lastPlacer;
  auto it = Placers().find(type);
  if (it == Placers().end()) return [](Component&) {};
  lastType = type;
  lastPlacer = it->second;
  return lastPlacer;
}

// Failed dynamic casts cost a type-name comparison per base class, and the
// pass asks four of them of every component every frame; so the answer is
// kept per concrete type.
uint8_t UILayoutPass::RoleOf(const Component& c) {
  auto& roles = g_roles;
  auto& recentType = g_recentType;
  auto& recentRole = g_recentRole;
  auto& next = g_next;
  const std::type_info* type = &typeid(c);
  for (int i = 0; i < 4; ++i) {
    if (recentType[i] == type) return recentRole[i];
  }
  auto it = roles.find(type);
  if (it != roles.end()) {
    recentType[next] = type;
    recentRole[next] = it->second;
    next = (next + 1) & 3;
    return it->second;
  }
  Component* p = const_cast<Component*>(&c);
  uint8_t role = 0;
  if (dynamic_cast<RectTransform*>(p)) role |= kRect;
  if (dynamic_cast<CanvasGroup*>(p)) role |= kGroup;
  if (dynamic_cast<LayoutGroup*>(p)) role |= kLayout;
  if (dynamic_cast<Graphic*>(p)) role |= kGraphic;
  if (dynamic_cast<FloatingLayer*>(p)) role |= kFloating;
  if (Placers().count(type)) role |= kPlaced;
  roles.emplace(type, role);
  return role;
}

void UILayoutPass::Run(Canvas& canvas, std::vector<UIElement>& out) {
  Transform* root = canvas.GetTransform();
  RectTransform* rootRect = canvas.GetRectTransform();
  if (!root || !rootRect) return;
  const float scale = canvas.GetScaleFactor();
  const glm::mat4 rootMatrix = canvas.RootMatrix();
  canvas.SyncTransform();
  BeginWalk();

  // Kept from pass to pass: with thousands of siblings (floating numbers)
  // a fresh stack would be a large allocation, mapped and unmapped every frame.
  static std::vector<Frame> stack;
  stack.clear();
  stack.push_back({root, Rect{}, glm::mat4(1.0f), 1.0f, true});
  while (!stack.empty()) {
    Frame f = stack.back();
    stack.pop_back();
    GameObject* go = f.transform->GetGameObject();
    if (!go->IsActiveInHierarchy()) continue;
    Rect rect = f.parentRect;
    glm::mat4 matrix = f.parentMatrix;
    const auto& components = go->Components();
    RectTransform* rt = nullptr;
    bool reset = false;
    uint8_t roles = 0;  // what this object's components are, together
    for (const auto& c : components) {
      const uint8_t role = RoleOf(*c);
      roles |= role;
      if ((role & kRect) && !rt) rt = static_cast<RectTransform*>(c.get());
      if ((role & kGroup) && c->IsEnabled() && static_cast<CanvasGroup*>(c.get())->GetIgnoreParentGroups()) reset = true;
    }
    if (roles & kPlaced) Place(components);
    if (rt) {
      if (rt == rootRect) {
        rect = rt->GetRect();
        matrix = rootMatrix;
      } else {
        rt->SyncMirror(f.parentRect);
        rect = rt->RectIn(f.parentRect);
        matrix = f.parentMatrix * rt->LocalMatrix(f.parentRect);
      }
    }
    float alpha = f.alpha;
    bool blocks = f.blocks;
    if (reset) {
      alpha = 1;
      blocks = true;
    }
    if (roles & (kGroup | kLayout)) {
      for (const auto& c : components) {
        Component* comp = c.get();
        if (!comp->IsEnabled()) continue;
        const uint8_t role = RoleOf(*comp);
        if (role & kGroup) {
          auto* g = static_cast<CanvasGroup*>(comp);
          alpha *= g->GetAlpha();
          blocks = blocks && g->GetBlocksRaycasts();
        } else if (role & kLayout) {
          static_cast<LayoutGroup*>(comp)->SetLayout(rect);
        }
      }
    }
    bool floating = false;  // an enabled layer lays out what lies under it itself
    if (roles & kGraphic) {
      for (const auto& c : components) {
        const uint8_t role = RoleOf(*c);
        if (!(role & kGraphic) || !c->IsEnabled()) continue;
        out.push_back({static_cast<Graphic*>(c.get()), matrix, rect, alpha, blocks, scale});
        floating = floating || (role & kFloating);
      }
    }
    if (floating) continue;
    const auto& children = f.transform->Children();
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
      stack.push_back({*it, rect, matrix, alpha, blocks});
    }
  }
}

}  // namespace engine
