#pragma once
// The haptics service: one instance made at start-up from its template, kept
// across scene loads. The vibration patterns arrive with the haptics work.

#include "engine/core/Component.h"

class VibrationManager : public engine::Component {
 public:
  void Awake() override;
};
