#pragma once
// The hero store: one card per hero of the configuration, in its order, a
// highlight frame on the selected hero's card and the detail panel that a
// card's press opens. Purchases and selections happen in the panel; the
// store re-raises them (HeroSelected moves the frame first).

#include <vector>

#include "engine/assets/Template.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/ui/RectTransform.h"
#include "game/foundation/UIScreen.h"
#include "game/ui/menu/Hero.h"
#include "game/ui/menu/HeroPanel.h"

class AudioManager;
class GameConfig;
class ISaveManager;
class ProgressData;

class UIHeroStore : public UIScreen {
 public:
  void Fields(engine::Archive& a) override;
  void Inject(engine::Injector& injector) override;
  void OnDestroy() override;

  void Init(ProgressData* progressData, GameConfig* gameConfig, ISaveManager* saveManager);
  void HeroPanel_HeroBought(Hero* hero);
  void HeroPanel_HeroSelected(Hero* hero);
  void PlayClickSound();
  void PlayClickBackSound();
  void PlayBigBuySound();

  const std::vector<Hero*>& Heroes() const { return _heroes; }
  HeroPanel* Panel() const { return _heroPanel.Get(); }
  engine::RectTransform* Selector() const { return _selector.Get(); }

  engine::Event<Hero*> HeroBought;
  engine::Event<Hero*> HeroSelected;

 private:
  void PlaceSelector(Hero* card);

  AudioManager* _audioManager = nullptr;
  ProgressData* _progress = nullptr;
  GameConfig* _gameConfig = nullptr;
  engine::AssetRef<engine::Template> _heroPrefab;
  engine::Ref<engine::RectTransform> _content;
  std::vector<Hero*> _heroes;
  engine::Ref<HeroPanel> _heroPanel;
  engine::Ref<engine::RectTransform> _selector;
};
