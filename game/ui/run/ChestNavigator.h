#pragma once
// The pointer to the chest nearest to the hero: while any chest lies on the
// ground its arrow shows (on the chest when the chest is on screen, on the
// border of the area otherwise), except while the game is frozen. It finds
// the arena's pick-ups and the hero itself (through their interfaces) and
// watches the pick-ups every frame.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/RectTransform.h"

class Collectable;

class ChestNavigator : public engine::Component {
 public:
  void Fields(engine::Archive& a) override;
  void Awake() override;
  void Start() override;

  Collectable* NearestChest() const { return _nearestChest.Get(); }
  engine::RectTransform* Arrow() const { return _arrow.Get(); }
  // The chest observation of one frame: finds the nearest chest and starts
  // or stops the arrow routine.
  void Observe();

 private:
  engine::Routine ObserveChests();
  engine::Routine ObserveTimeScale();
  engine::Routine MoveArrow();
  void SetArrowShown(bool shown);

  engine::Ref<engine::RectTransform> _rectTransform;
  engine::Ref<engine::Component> _collectables;  // the ICollectableSource
  engine::Ref<engine::Component> _hero;          // the IHeroStatus
  engine::Ref<engine::RectTransform> _arrow;
  engine::Vector2 _size{0, 0};
  engine::Vector2 _offset{0, 0};
  engine::Ref<Collectable> _nearestChest;
  engine::Coroutine _updateCoroutine;
};
