#pragma once
// The gold display of the menu: shows the current profile's gold as a plain
// decimal number. The stores call UpdateCurrency after every purchase, so
// the label always reads what the saved progress holds.

#include <string>

#include "engine/core/Ref.h"
#include "engine/ui/Text.h"
#include "game/foundation/UIBase.h"

class ProgressData;

class UIResourcePanel : public UIBase {
 public:
  void Fields(engine::Archive& a) override;

  void Init(ProgressData* progress) { _progress = progress; }
  void UpdateCurrency();

  // The label's text, read and written directly.
  std::string SoftCurrency() const;
  void SetSoftCurrency(const std::string& text);

 private:
  engine::Ref<engine::Text> _labelSoftCurrency;
  ProgressData* _progress = nullptr;
};
