#pragma once
// The victory screen. It presents one card after another - each weapon and
// each perk that the next arena unlocks, then the next arena itself, whose
// picture is its island as the island camera renders it into
// _islandRenderTexture - each shown ("Show Card") until the next button (or
// Enter or Space while on top), then hidden ("Hide Card") before the next
// one comes; then the overview of all cards with the gold earned ("Show
// Overall") and the claim button back to the menu. Waits check their flags
// once per frame. Without an animator controller the cards show and hide at
// once.
//
// A card's picture is an atlas sprite (weapons and perks) or a render
// texture (the island): the card and the overview's "Icon" hold an image and
// a raw image, and the one that fits is shown.

#include <memory>
#include <string>
#include <vector>

#include "engine/assets/Template.h"
#include "engine/core/Ref.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTexture.h"
#include "engine/ui/Button.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/config/ArenaConfig.h"
#include "game/config/PerkSetConfig.h"
#include "game/config/WeaponSetConfig.h"
#include "game/foundation/UIScreen.h"

class AudioManager;
class SceneLoader;
class VibrationManager;

class UIVictoryMenu : public UIScreen {
 public:
  using WeaponList = std::vector<std::shared_ptr<WeaponSetConfig>>;
  using PerkList = std::vector<std::shared_ptr<PerkSetConfig>>;
  // Where the next arena's island is placed for its camera (the island
  // camera's template looks at it from there).
  static constexpr engine::Vector3 kIslandPlace{1000, 0, 1000};

  // One card: its picture (a sprite, or a render texture), title and text.
  struct Card {
    std::string sprite;
    engine::AssetRef<engine::RenderTexture> texture;
    std::string title;
    std::string description;
  };

  void Fields(engine::Archive& a) override;
  void Inject(engine::Injector& injector) override;
  void Awake() override;
  void OnDestroy() override;
  void Update() override;

  engine::Coroutine Show(const WeaponList& weapons, const PerkList& inGamePerks,
                         const std::shared_ptr<ArenaConfig>& arena, int earnedSoft);
  using UIScreen::Show;

  void OnNextButtonClicked() { _nextButtonClicked = true; }
  void OnClaimButtonClicked();
  void OnAnimationHideCardCompleted() { _hideCardCompleted = true; }
  void OnAnimationShowCardDropped();

  // The cards of the last Show, in order: weapons, perks, then the arena.
  const std::vector<Card>& Cards() const { return _cards; }
  std::vector<std::string> CardTitles() const;
  // The card on show (index into Cards), or -1 before the first / after the last.
  int CurrentCard() const { return _current; }
  // The button that moves on to the next card (hidden once the overview shows).
  const engine::Button* NextButton() const { return _nextButton.Get(); }
  std::string CardName() const { return _cardName ? _cardName->GetText() : ""; }
  bool IsOverviewShown() const;
  int OverviewCount() const;
  std::string EarnedText() const { return _earnedCoins ? _earnedCoins->GetText() : ""; }
  engine::RenderTexture* IslandTexture() const { return _islandRenderTexture.Get(); }
  engine::Camera* IslandCamera() const;

 private:
  engine::Routine ShowSequence(int earnedSoft);
  void SetPicture(engine::GameObject& holder, const Card& card);
  bool HasAnimation() const { return _animator && _animator->GetController(); }

  engine::Ref<engine::Animator> _animator;
  engine::Ref<engine::RectTransform> _cardContainer;
  engine::Ref<engine::RectTransform> _card;
  engine::Ref<engine::RawImage> _cardImage;
  engine::Ref<engine::Image> _cardIcon;
  engine::Ref<engine::Text> _cardName;
  engine::Ref<engine::Text> _cardDescription;
  engine::AssetRef<engine::Template> _islandCameraPrefab;
  engine::AssetRef<engine::RenderTexture> _islandRenderTexture;
  engine::AssetRef<engine::Template> _cardDroppedEffectPrefab;
  bool _nextButtonClicked = false;
  bool _hideCardCompleted = false;
  VibrationManager* _vibrationManager = nullptr;
  engine::Ref<engine::GridLayoutGroup> _grid;
  engine::Ref<engine::RectTransform> _gridCardPrefab;
  engine::Ref<engine::Text> _earnedCoins;
  AudioManager* _audioManger = nullptr;
  SceneLoader* _sceneLoader = nullptr;
  // The overview group, the next and claim buttons (wired here).
  engine::Ref<engine::GameObject> _overall;
  engine::Ref<engine::Button> _nextButton;
  engine::Ref<engine::Button> _claimButton;

  std::vector<Card> _cards;
  std::shared_ptr<ArenaConfig> _arena;
  int _current = -1;
  engine::Ref<engine::GameObject> _island;
  engine::Ref<engine::GameObject> _islandCamera;
  std::vector<std::pair<engine::Ref<engine::Button>, engine::EventToken>> _tokens;
};
