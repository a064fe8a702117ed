/*
 * Copies the profile's gold into a label on request; nothing here watches the balance, so whoever
 * changes it has to call UpdateCurrency.
 */
#include "game/ui/menu/UIResourcePanel.h"

#include "game/progress/ProgressData.h"

void UIResourcePanel::Fields(engine::Archive& a) { a.Field("_labelSoftCurrency", _labelSoftCurrency); }

void UIResourcePanel::UpdateCurrency() {
  // Before Init, or without a profile, the label keeps its text.
  if (!_progress || !_progress->CurrentPlayer) return;
  SetSoftCurrency(std::to_string(_progress->CurrentPlayer->SoftCurrency));
}

std::string UIResourcePanel::SoftCurrency() const { return _labelSoftCurrency ? _labelSoftCurrency->GetText() : ""; }

void UIResourcePanel::SetSoftCurrency(const std::string& text) {
  if (_labelSoftCurrency) _labelSoftCurrency->SetText(text);
}
