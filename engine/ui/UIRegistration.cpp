/*
 * Enters the interface's component types in the shared TypeRegistry, each under a text name.
 * RegisterUITypes may be called repeatedly, since it leaves early once its first type is known.
 */
#include "engine/ui/UIRegistration.h"

#include "engine/core/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/FloatingJoystick.h"
#include "engine/ui/FloatingLayer.h"
#include "engine/ui/FloatingNumbers.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/VerticalLayoutGroup.h"

namespace engine {

void RegisterUITypes() {
  auto& r = TypeRegistry::Instance();
  // RectTransform stands for the whole list: once it is registered, nothing below runs. It must
  // therefore not be registered elsewhere beforehand, or the other types would be left out.
  if (r.Find<RectTransform>()) return;
  // The name is a separate string, so renaming a class does not change what scenes and templates
  // must write.
  r.RegisterComponent<RectTransform>("RectTransform");
  r.RegisterComponent<Canvas>("Canvas");
  r.RegisterComponent<FloatingLayer>("FloatingLayer");
  r.RegisterComponent<FloatingNumbers>("FloatingNumbers");
  r.RegisterComponent<CanvasScaler>("CanvasScaler");
  r.RegisterComponent<CanvasGroup>("CanvasGroup");
  r.RegisterComponent<Image>("Image");
  r.RegisterComponent<RawImage>("RawImage");
  r.RegisterComponent<Text>("Text");
  r.RegisterComponent<Button>("Button");
  r.RegisterComponent<Slider>("Slider");
  r.RegisterComponent<HorizontalLayoutGroup>("HorizontalLayoutGroup");
  r.RegisterComponent<VerticalLayoutGroup>("VerticalLayoutGroup");
  r.RegisterComponent<GridLayoutGroup>("GridLayoutGroup");
  r.RegisterComponent<FloatingJoystick>("FloatingJoystick");
}

}  // namespace engine
