#pragma once
// Opens one menu screen for a look or a screenshot (--show-menu NAME): the
// settings panel ("settings"), the hero store ("heroes") with a hero's
// panel ("hero"), the perk store ("perks") with a description bubble
// ("bubble"), or the level selection ("levels"). It presses the same
// buttons a player would, through BotPointer, then leaves the screen open.
// For the stores it gives the profile gold in memory (never saved) so that
// the prices show both ways, and it opens a card whose perk is known.

#include <string>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"

namespace engine {
class Engine;
class Scene;
enum class LoadSceneMode;
}  // namespace engine
class UIMenuRoot;

class MenuShowcase {
 public:
  MenuShowcase(engine::Engine& engine, std::string screen);
  ~MenuShowcase();
  void BeforeFrame();
  // The screen names it knows.
  static bool Knows(const std::string& screen);

 private:
  engine::Engine& _engine;
  std::string _screen;
  engine::EventToken _sceneToken;
  engine::Ref<UIMenuRoot> _root;
  int _step = 0;
  int _wait = 0;
};
