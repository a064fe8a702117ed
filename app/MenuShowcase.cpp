/*
 * Brings the menu to one named screen and then leaves it alone. Each scene load looks up the menu
 * root and restarts the sequence; BeforeFrame then runs at most two acting steps, the first
 * opening a screen from the main menu and the second pressing something inside it. The pauses
 * between them are counted in frames, so BeforeFrame has to be called once per frame.
 */
#include "app/MenuShowcase.h"

#include "app/BotPointer.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/foundation/DevelopmentBuild.h"
#include "game/progress/ProgressData.h"
#include "game/ui/menu/UIHeroStore.h"
#include "game/ui/menu/UILevelSelection.h"
#include "game/ui/menu/UIMainMenu.h"
#include "game/ui/menu/UIMenuRoot.h"
#include "game/ui/menu/UIPerksUpgrade.h"
#include "game/ui/menu/UIResourcePanel.h"

MenuShowcase::MenuShowcase(engine::Engine& engine, std::string screen) : _engine(engine), _screen(std::move(screen)) {
  _sceneToken = engine.Scenes().OnSceneLoaded.Add([this](engine::Scene&, engine::LoadSceneMode) {
    _root = _engine.FindObjectOfType<UIMenuRoot>();
    _step = 0;
    _wait = 10;
  });
}

// The handler captures this, so it must be gone from the scene event before the object is.
MenuShowcase::~MenuShowcase() { _engine.Scenes().OnSceneLoaded.Remove(_sceneToken); }

// The constructor does not check the name; one that is not listed here simply matches no branch in
// BeforeFrame, and nothing is pressed.
bool MenuShowcase::Knows(const std::string& screen) {
  return screen == "main" || screen == "settings" || screen == "heroes" || screen == "hero" || screen == "perks" ||
         screen == "bubble" || screen == "levels";
}

void MenuShowcase::BeforeFrame() {
  UIMenuRoot* root = _root.Get();
  // With a wait of 10, ten calls pass and the eleventh acts; the wait of 6 then puts step 1 seven
  // calls after step 0. Without a root the count stands still.
  if (!root || _wait-- > 0) return;
  _wait = 6;
  UIMainMenu* menu = root->MainMenu();
  auto* progress = _engine.GetInjector().TryResolve<ProgressData>();
  switch (_step++) {
    case 0:
      if ((_screen == "heroes" || _screen == "hero" || _screen == "perks" || _screen == "bubble") && progress) {
        // Enough for the second hero and a few perk levels, not for the rest.
        progress->CurrentPlayer->SoftCurrency = 650;
        root->ResourcePanel()->UpdateCurrency();
      }
      if (_screen == "settings") BotPointer::Press(menu->SettingsButton());
      if (_screen == "heroes" || _screen == "hero") BotPointer::Press(menu->HeroButton());
      if (_screen == "perks" || _screen == "bubble") BotPointer::Press(menu->PerkButton());
      if (_screen == "levels") {
        // Set before the press, because START leads to the level selection only in a development
        // build.
        DevelopmentBuild::Set(true);
        BotPointer::Press(menu->StartButton());
      }
      break;
    case 1:
      if (_screen == "hero" && root->HeroStore()->Heroes().size() > 1) {
        // Index 1 is the second card, hence the check for more than one hero.
        BotPointer::Press(root->HeroStore()->Heroes()[1]->GetButton());
      }
      if (_screen == "bubble") BotPointer::Press(root->PerksUpgrade()->PlayoutButton());
      break;
    default:
      break;
  }
}
