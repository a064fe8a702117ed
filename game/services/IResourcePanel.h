#pragma once
// A display of the player's gold that can be told to show the current
// amount again (the menu's resource panel is one).

class IResourcePanel {
 public:
  virtual ~IResourcePanel() = default;
  virtual void UpdateCurrency() = 0;
};
