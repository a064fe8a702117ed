#include "engine/ui/UILayoutPass.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void UILayoutPass::Run(Canvas& canvas, std::vector<UIElement>& out) {
  Transform* root = canvas.GetTransform();
  RectTransform* rootRect = canvas.GetRectTransform();
  if (!root || !rootRect) return;
  const float scale = canvas.GetScaleFactor();
  const glm::mat4 rootMatrix = canvas.RootMatrix();
  canvas.SyncTransform();

  std::vector<Frame> stack;
  stack.push_back({root, Rect{}, glm::mat4(1.0f), 1.0f, true});
  while (!stack.empty()) {
    Frame f = stack.back();
    stack.pop_back();
    GameObject* go = f.transform->GetGameObject();
    if (!go->IsActiveInHierarchy()) continue;
    Rect rect = f.parentRect;
    glm::mat4 matrix = f.parentMatrix;
    if (auto* rt = go->GetComponent<RectTransform>()) {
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
    bool reset = false;
    for (const auto& c : go->Components()) {
      auto* g = dynamic_cast<CanvasGroup*>(c.get());
      if (g && g->IsEnabled() && g->GetIgnoreParentGroups()) reset = true;
    }
    if (reset) {
      alpha = 1;
      blocks = true;
    }
    for (const auto& c : go->Components()) {
      Component* comp = c.get();
      if (!comp->IsEnabled()) continue;
      if (auto* g = dynamic_cast<CanvasGroup*>(comp)) {
        alpha *= g->GetAlpha();
        blocks = blocks && g->GetBlocksRaycasts();
      } else if (auto* layout = dynamic_cast<LayoutGroup*>(comp)) {
        layout->SetLayout(rect);
      }
    }
    for (const auto& c : go->Components()) {
      auto* graphic = dynamic_cast<Graphic*>(c.get());
      if (!graphic || !graphic->IsEnabled()) continue;
      out.push_back({graphic, matrix, rect, alpha, blocks, scale});
    }
    const auto& children = f.transform->Children();
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
      stack.push_back({*it, rect, matrix, alpha, blocks});
    }
  }
}

}  // namespace engine
