/*
 * Walks every active object below the layer depth first, using an explicit stack instead of
 * recursion. Each entry carries the parent's rectangle and matrix; the popped object derives its
 * own from them, hands its enabled graphics to the batch and pushes its children with the result.
 * A parent is therefore finished before its children are laid out.
 */
#include "engine/ui/FloatingLayer.h"

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UILayoutPass.h"

namespace engine {

void FloatingLayer::Populate(UIBatch& batch, const GraphicContext& context) {
  // input: the objects under the layer, the layer's placement
  // output: their graphics' triangles, in drawing order (parents first)
  std::vector<Frame>& stack = _stack;
  stack.clear();
  _drawn = 0;
  UILayoutPass::BeginWalk();
  const auto& top = GetTransform()->Children();
  // Pushed last to first because the stack pops from the end: of children A and B, A comes out
  // first with its whole subtree, then B is drawn over it.
  for (auto it = top.rbegin(); it != top.rend(); ++it) stack.push_back({*it, context.rect, context.toScreen});
  GraphicContext ctx = context;
  const Color& tint = context.color;
  while (!stack.empty()) {
    // Copied, as the pop ends the stored entry and later pushes may reallocate the stack.
    const Frame f = stack.back();
    stack.pop_back();
    GameObject* go = f.transform->GetGameObject();
    if (!go->IsActiveSelf()) continue;  // the layer itself is active: the hierarchy is, down to here
    const auto& components = go->Components();
    RectTransform* rt = nullptr;
    uint8_t roles = 0;
    for (const auto& c : components) {
      const uint8_t role = UILayoutPass::RoleOf(*c);
      roles |= role;
      if ((role & UILayoutPass::kRect) && !rt) rt = static_cast<RectTransform*>(c.get());
    }
    // Must come before RectIn and LocalMatrix below, which read what the placers have set.
    if (roles & UILayoutPass::kPlaced) UILayoutPass::Place(components);
    // An object without a RectTransform passes its parent's rectangle and matrix on unchanged.
    Rect rect = f.parentRect;
    glm::mat4 matrix = f.parentMatrix;
    if (rt) {
      rect = rt->RectIn(f.parentRect);
      matrix = f.parentMatrix * rt->LocalMatrix(f.parentRect);
    }
    ++_drawn;
    if (roles & UILayoutPass::kGraphic) {
      ctx.toScreen = matrix;
      ctx.rect = rect;
      for (const auto& c : components) {
        if (!(UILayoutPass::RoleOf(*c) & UILayoutPass::kGraphic) || !c->IsEnabled()) continue;
        auto* g = static_cast<Graphic*>(c.get());
        const Color& base = g->GetColor();
        const Color& state = g->GetStateTint();
        ctx.color = Color(base.r * state.r * tint.r, base.g * state.g * tint.g, base.b * state.b * tint.b,
                          base.a * state.a * tint.a);
        // Skips this graphic only; the object's children are still pushed.
        if (ctx.color.a <= 0) continue;
        g->Populate(batch, ctx);
      }
    }
    const auto& children = f.transform->Children();
    for (auto it = children.rbegin(); it != children.rend(); ++it) stack.push_back({*it, rect, matrix});
  }
}

}  // namespace engine
