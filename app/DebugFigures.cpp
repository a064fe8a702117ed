/*
 * Registers named text readouts, each a small function that works out its text when called. Two
 * ask the arena directly; the others share one tally of the object pools, which CountPools gathers
 * in a single walk and keeps for the rest of the frame. A missing arena or a tally without pools
 * becomes a dash, so that nothing to count looks different from a count of zero.
 */
#include "app/DebugFigures.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/platform/DebugOptions.h"
#include "game/arena/ArenaController.h"
#include "game/foundation/PoolManager.h"
#include "game/ui/run/UITextPopup.h"
#include "game/weapons/Bullet.h"
#include "game/weapons/DamageArea.h"

namespace {

struct PoolFigures {
  size_t pools = 0, copies = 0, inUse = 0;
  size_t projectiles = 0, areas = 0, numbers = 0;
  std::vector<std::pair<size_t, std::string>> largest;  // copies, name
};

// Walking the scene is not free: once per frame, whichever readout asks first.
const PoolFigures& CountPools() {
  static PoolFigures f;
  static int64_t frame = -1;
  if (frame == engine::Time::FrameCount()) return f;
  frame = engine::Time::FrameCount();
  // The tally is static and the loop only adds to it, so it has to start from zero again in each
  // new frame.
  f = PoolFigures{};
  for (PoolManager* manager : engine::FindObjectsOfType<PoolManager>()) {
    for (const auto& [name, pool] : manager->Pools) {
      if (!pool) continue;
      ++f.pools;
      // Elements handed out, not the pool's size: of 50 elements with 12 free, taken is 38.
      size_t taken = 0;
      for (const PoolElement& e : pool->Elements()) taken += e.IsFree ? 0 : 1;
      f.copies += pool->ElementCount();
      f.inUse += taken;
      f.largest.emplace_back(pool->ElementCount(), name);
      const engine::GameObject* tpl = pool->Template();
      if (!tpl) continue;
      // The template's components tell what the whole pool holds. The tests are independent, so a
      // template with two of these components counts in both figures.
      if (tpl->GetComponent<Bullet>()) f.projectiles += taken;
      if (tpl->GetComponent<DamageArea>()) f.areas += taken;
      if (tpl->GetComponent<UITextPopup>()) f.numbers += taken;
    }
  }
  // Sorting through reverse iterators puts the largest pool first; pools of equal size follow in
  // descending order of name.
  std::sort(f.largest.rbegin(), f.largest.rend());
  return f;
}

std::string OrDash(bool known, size_t n) { return known ? std::to_string(n) : "-"; }

}  // namespace

void RegisterDebugFigures() {
  using engine::DebugOptionsRegistry;
  DebugOptionsRegistry::AddReadout({"enemies", [] {
    ArenaController* arena = engine::FindObjectOfType<ArenaController>();
    return OrDash(arena != nullptr, arena ? arena->EnemyCount() : 0);
  }});
  DebugOptionsRegistry::AddReadout({"pick-ups", [] {
    ArenaController* arena = engine::FindObjectOfType<ArenaController>();
    return OrDash(arena != nullptr, arena ? arena->CollectableCount() : 0);
  }});
  DebugOptionsRegistry::AddReadout({"projectiles", [] {
    const PoolFigures& f = CountPools();
    return OrDash(f.pools > 0, f.projectiles) + " (damage areas " + OrDash(f.pools > 0, f.areas) + ")";
  }});
  DebugOptionsRegistry::AddReadout({"floating numbers", [] {
    const PoolFigures& f = CountPools();
    return OrDash(f.pools > 0, f.numbers);
  }});
  DebugOptionsRegistry::AddReadout({"pools", [] {
    const PoolFigures& f = CountPools();
    if (f.pools == 0) return std::string("-");
    std::string text = std::to_string(f.pools) + " pools, " + std::to_string(f.copies) + " copies, " +
                       std::to_string(f.inUse) + " in use";
    // Shows three pools at the most, and fewer when fewer exist.
    for (size_t i = 0; i < std::min<size_t>(3, f.largest.size()); ++i) {
      text += "\n                " + f.largest[i].second + ": " + std::to_string(f.largest[i].first);
    }
    return text;
  }});
}
