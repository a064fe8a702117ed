#pragma once
// The base of the controls that react to the pointer (Button, Slider): an
// interactable switch, combined with the canvas groups above it, and a
// colour state (normal, highlighted while hovered, pressed, disabled) whose
// colour tints the target graphic. The tint fades over fadeDuration seconds
// of real time, so controls answer while the game is frozen.
//
// Every enabled selectable is listed (AllSelectables) for the keyboard and
// gamepad navigation (UINavigation); `navigation` "None" keeps one out of it
// (a control the pad reaches another way, like a pause button under Start).

#include <vector>

#include "engine/core/Archive.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerEvents.h"

namespace engine {

// The tints of the four states, multiplied by colorMultiplier.
struct ColorBlock {
  Color normalColor{1, 1, 1, 1};
  Color highlightedColor{0.96f, 0.96f, 0.96f, 1};
  Color pressedColor{0.78f, 0.78f, 0.78f, 1};
  Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
  float colorMultiplier = 1;
  float fadeDuration = 0.1f;  // seconds, real time
  void Fields(Archive& a);
};

class Selectable : public Component,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler {
 public:
  enum class Transition { None, ColorTint };
  enum class State { Normal, Highlighted, Pressed, Disabled };
  enum class Navigation { Automatic, None };

  ~Selectable() override;
  // The enabled selectables, in the order they were enabled.
  static const std::vector<Selectable*>& AllSelectables();

  void Fields(Archive& a) override;
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

  // Its own switch and every canvas group above it.
  bool IsInteractable() const;
  bool GetInteractable() const { return _interactable; }
  void SetInteractable(bool on) { _interactable = on; }
  Graphic* GetTargetGraphic() const { return _targetGraphic.Get(); }
  void SetTargetGraphic(Graphic* g) { _targetGraphic = g; }
  const ColorBlock& GetColors() const { return _colors; }
  void SetColors(const ColorBlock& c) { _colors = c; }
  Transition GetTransition() const { return _transition; }
  void SetTransition(Transition t) { _transition = t; }
  State CurrentState() const;
  Navigation GetNavigation() const { return _navigation; }
  void SetNavigation(Navigation n) { _navigation = n; }
  // Directional input while this has the focus; true when it used it (a
  // slider steps its value along its own axis), false to move the focus.
  virtual bool OnNavigate(const Vector2& direction) { return false; }
  // Confirm (A, Enter) while this has the focus.
  virtual void OnSubmit() {}

  void OnPointerDown(PointerEventData& e) override;
  void OnPointerUp(PointerEventData& e) override;
  void OnPointerEnter(PointerEventData& e) override;
  void OnPointerExit(PointerEventData& e) override;

 protected:
  bool IsPressed() const { return _pressCount > 0; }

 private:
  Color TargetTint(State s) const;
  void ApplyTint(bool instant);

  bool _interactable = true;
  Navigation _navigation = Navigation::Automatic;
  Transition _transition = Transition::ColorTint;
  Ref<Graphic> _targetGraphic;
  ColorBlock _colors;
  int _pressCount = 0;  // pointers holding it down
  int _hoverCount = 0;
  // The tint fade in progress.
  Color _fadeFrom, _fadeTo;
  float _fadeElapsed = 0;
};

}  // namespace engine

HF_ENUM_NAMES(engine::Selectable::Transition, {engine::Selectable::Transition::None, "None"},
              {engine::Selectable::Transition::ColorTint, "ColorTint"});
HF_ENUM_NAMES(engine::Selectable::Navigation, {engine::Selectable::Navigation::Automatic, "Automatic"},
              {engine::Selectable::Navigation::None, "None"});
