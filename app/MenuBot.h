#pragma once
// The autoplay bot between runs: in the menu scene it shops and then starts
// the next run, pressing every button through BotPointer. It buys the
// cheapest hero it can afford (buying selects it), then rolls perk levels
// while the gold stays above a reserve of a quarter of the next hero's price (so
// that heroes come within reach), then presses START; in a development
// build START opens the level selection, where it presses the button of
// the profile's current arena. One press at a time, with a pause after
// each so that the screen it opens has settled (and a watcher can follow).

#include <cstdint>

#include "engine/core/Ref.h"

namespace engine {
class Button;
}
class ProgressData;
class UIMenuRoot;

class MenuBot {
 public:
  explicit MenuBot(bool headless) : _headless(headless) {}

  // The menu scene has loaded with this root; the bot takes over.
  void Attach(UIMenuRoot* root, ProgressData* progress);
  void Detach() { _root = nullptr; }
  // One decision per frame while attached.
  void Step();
  // START (or a level button) has been pressed: the run is loading.
  bool Started() const { return _started; }

  // The series' purchases so far.
  int64_t GoldSpent() const { return _goldSpent; }
  int PerkLevelsBought() const { return _perkLevels; }
  int HeroesBought() const { return _heroes; }

 private:
  // The id and price of the cheapest hero not owned yet; false when all are owned.
  bool NextHero(int32_t& id, int32_t& cost) const;
  bool WantsHero() const;
  bool WantsPerk() const;
  void StepMainMenu();
  void StepHeroStore();
  void StepPerkStore();
  void StepLevelSelection();
  // Queues a tap on the button and pauses; false when it cannot be pressed.
  bool Press(const engine::Button* button);

  bool _headless;
  engine::Ref<UIMenuRoot> _root;
  ProgressData* _progress = nullptr;
  int _wait = 0;        // frames to let pass before the next decision
  int _actions = 0;     // presses in this visit (a stuck menu gives up and starts)
  bool _started = false;
  bool _heroDone = false;  // the hero store has nothing more to do this visit
  int32_t _goldBefore = 0;  // gold before the last purchase press
  int64_t _goldSpent = 0;
  int _perkLevels = 0;
  int _heroes = 0;
};
