#pragma once
// The pointer to the final boss: from the boss's arrival (heard from the
// scene's IFinalBossSource, the arena) it shows while the boss stands outside
// the main camera's view, on the border of its area, turned towards the
// boss. Its routines end once the boss object no longer exists (a pooled
// boss still exists).

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/ui/RectTransform.h"

class BossNavigator : public engine::Component {
 public:
  void Fields(engine::Archive& a) override;
  void Start() override;
  void OnDestroy() override;

  void HandleFinalBossSpawned(engine::Transform* boss);
  engine::RectTransform* Arrow() const { return _arrow.Get(); }

 private:
  engine::Routine Visibility(engine::Ref<engine::Transform> boss);
  engine::Routine Placement(engine::Ref<engine::Transform> boss);

  engine::Ref<engine::RectTransform> _arrow;
  engine::Vector2 _size{0, 0};
  engine::Vector2 _offset{0, 0};
  engine::Ref<engine::Component> _bossSource;  // the IFinalBossSource
  engine::EventToken _bossToken;
};
