#pragma once
// Controls a whole branch of the interface at once: its alpha multiplies
// into every element below it, interactable = false makes every Selectable
// below it ignore the pointer, and blocksRaycasts = false lets the pointer
// pass through the branch's elements to whatever lies behind. Nested groups
// combine (alphas multiply, the switches must all be on) up to a group that
// ignores its parents' groups.

#include "engine/core/Archive.h"
#include "engine/core/Component.h"

namespace engine {

class CanvasGroup final : public Component {
 public:
  void Fields(Archive& a) override;

  float GetAlpha() const { return _alpha; }
  void SetAlpha(float a);
  bool IsInteractable() const { return _interactable; }
  void SetInteractable(bool on) { _interactable = on; }
  bool GetBlocksRaycasts() const { return _blocksRaycasts; }
  void SetBlocksRaycasts(bool on) { _blocksRaycasts = on; }
  bool GetIgnoreParentGroups() const { return _ignoreParentGroups; }
  void SetIgnoreParentGroups(bool on) { _ignoreParentGroups = on; }

  // The combined state that applies to an element (its own object's groups
  // and its parents').
  struct Effect {
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
  };
  static Effect Combined(const Component* element);

 private:
  float _alpha = 1;
  bool _interactable = true;
  bool _blocksRaycasts = true;
  bool _ignoreParentGroups = false;
};

}  // namespace engine
