#pragma once
// A band along the bottom of every screen while this session's progress is
// not being saved (the save file is busy, locked, read-only or on a full
// disk), so the player knows before playing a run whose gold would be lost.
// The band is dark, inside the safe area, as wide as the screen and as tall
// as its text wrapped to that width; the bottom edge is the one place the
// menus and the run leave free. It lives across scene loads and asks the
// save manager each frame; it shows nothing while saves reach the disk.

#include <memory>
#include <string>

#include "engine/core/Component.h"

class ISaveManager;
namespace engine {
class GameObject;
class RectTransform;
class Text;
}

class UISaveWarning : public engine::Component {
 public:
  static constexpr const char* kPrefix = "Progress is not being saved: ";

  // Builds the warning's own canvas (drawn over every other one) and keeps
  // it across loads.
  static UISaveWarning* Create(std::shared_ptr<ISaveManager> saves);

  void Update() override;
  // What the line says now; empty while hidden.
  const std::string& Shown() const { return _shown; }
  // The band's rectangle (its height follows the text).
  engine::RectTransform* Band() const { return _bandRect; }

 private:
  void FitBand();

  std::shared_ptr<ISaveManager> _saves;
  engine::GameObject* _band = nullptr;
  engine::RectTransform* _bandRect = nullptr;
  engine::Text* _text = nullptr;
  std::string _shown;
  float _fittedWidth = -1;  // the band width its height was last fitted to
};
