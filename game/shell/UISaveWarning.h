#pragma once
// A small line over every screen while this session's progress is not being
// saved (the save file is busy, locked, read-only or on a full disk), so the
// player knows before playing a run whose gold would be lost. It lives across
// scene loads and asks the save manager each frame; it shows nothing while
// saves reach the disk.

#include <memory>
#include <string>

#include "engine/core/Component.h"

class ISaveManager;
namespace engine {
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

 private:
  std::shared_ptr<ISaveManager> _saves;
  engine::Text* _text = nullptr;
  std::string _shown;
};
