/*
 * Runs the victory presentation as a coroutine that waits on two flags. Show turns the weapons,
 * perks and arena into a list of cards and starts ShowSequence, which sets up the island and its
 * camera, then for each card waits first for _nextButtonClicked and then for _hideCardCompleted.
 * The next button, the keys read in Update and the hide callback do no more than set those flags.
 * After the last card the sequence fills the grid and turns on the overview, whose claim button
 * leaves through OnBackButton.
 */
#include "game/ui/run/UIVictoryMenu.h"

#include "engine/core/Engine.h"
#include "engine/core/Injector.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "game/config/SceneDataConfig.h"
#include "game/services/AudioManager.h"
#include "game/services/VibrationManager.h"
#include "game/ui/run/OverallCard.h"

void UIVictoryMenu::Fields(engine::Archive& a) {
  UIScreen::Fields(a);
  a.Field("_animator", _animator);
  a.Field("_cardContainer", _cardContainer);
  a.Field("_card", _card);
  a.Field("_cardImage", _cardImage);
  a.Field("_cardIcon", _cardIcon);
  a.Field("_cardName", _cardName);
  a.Field("_cardDescription", _cardDescription);
  a.Field("_islandCameraPrefab", _islandCameraPrefab);
  a.Field("_islandRenderTexture", _islandRenderTexture);
  a.Field("_cardDroppedEffectPrefab", _cardDroppedEffectPrefab);
  a.Field("_grid", _grid);
  a.Field("_gridCardPrefab", _gridCardPrefab);
  a.Field("_earnedCoins", _earnedCoins);
  a.Field("_overall", _overall);
  a.Field("_nextButton", _nextButton);
  a.Field("_claimButton", _claimButton);
}

void UIVictoryMenu::Inject(engine::Injector& injector) {
  // Both services are optional: each use checks for null.
  _vibrationManager = injector.TryResolve<VibrationManager>();
  _audioManger = injector.TryResolve<AudioManager>();
}

void UIVictoryMenu::Awake() {
  UIScreen::Awake();
  // Each token is kept with its button so that OnDestroy can unhook it; the lambdas capture this
  // and must not outlive the screen.
  if (engine::Button* b = _nextButton.Get()) _tokens.emplace_back(b, b->OnClick.Add([this] { OnNextButtonClicked(); }));
  if (engine::Button* b = _claimButton.Get()) _tokens.emplace_back(b, b->OnClick.Add([this] { OnClaimButtonClicked(); }));
  // The grid card is a template: it stays inactive, and ShowSequence activates each copy.
  if (_gridCardPrefab) _gridCardPrefab->GetGameObject()->SetActive(false);
  if (_overall) _overall->SetActive(false);
  if (_card) _card->GetGameObject()->SetActive(false);
}

void UIVictoryMenu::OnDestroy() {
  UIScreen::OnDestroy();
  for (auto& [button, token] : _tokens) {
    if (engine::Button* b = button.Get()) b->OnClick.Remove(token);
  }
  _tokens.clear();
}

void UIVictoryMenu::Update() {
  // _current is -1 outside the card sequence, so the keys do nothing once the overview is up.
  if (!IsTopmost() || _current < 0) return;
  if (engine::Input::GetKeyDown(engine::KeyCode::Return) || engine::Input::GetKeyDown(engine::KeyCode::Space)) {
    OnNextButtonClicked();
  }
}

engine::Camera* UIVictoryMenu::IslandCamera() const {
  return _islandCamera ? _islandCamera->GetComponentInChildren<engine::Camera>(true) : nullptr;
}

std::vector<std::string> UIVictoryMenu::CardTitles() const {
  std::vector<std::string> out;
  for (const Card& c : _cards) out.push_back(c.title);
  return out;
}

bool UIVictoryMenu::IsOverviewShown() const { return _overall && _overall->IsActiveSelf(); }

int UIVictoryMenu::OverviewCount() const {
  if (!_grid) return 0;
  int n = 0;
  engine::Transform* t = _grid->GetTransform();
  for (int i = 0; i < t->ChildCount(); ++i) {
    engine::GameObject* child = t->GetChild(i)->GetGameObject();
    // The template may itself be a child of the grid, so it is left out of the count.
    if (child->IsActiveSelf() && (!_gridCardPrefab || child != _gridCardPrefab->GetGameObject())) ++n;
  }
  return n;
}

void UIVictoryMenu::OnClaimButtonClicked() {
  if (_audioManger) _audioManger->PlayClick();
  // To the menu through the run's owner, as the back button goes, so that
  // the run's pools are let go of first.
  OnBackButton.Invoke(this);
}

void UIVictoryMenu::OnAnimationShowCardDropped() {
  // Vibration comes before the checks, so it happens even when there is no effect to place.
  if (_vibrationManager) _vibrationManager->VibrateMedium();
  if (!_cardDroppedEffectPrefab || !_cardDroppedEffectPrefab->Root() || !_cardContainer || !_card) return;
  engine::GameObject* effect = engine::Instantiate(_cardDroppedEffectPrefab->Root(), _cardContainer->GetTransform());
  effect->GetTransform()->SetAsFirstSibling();  // behind the card
  if (auto* rect = effect->GetComponent<engine::RectTransform>()) rect->SetAnchoredPosition(_card->GetAnchoredPosition());
}

engine::Coroutine UIVictoryMenu::Show(const WeaponList& weapons, const PerkList& inGamePerks,
                                      const std::shared_ptr<ArenaConfig>& arena, int earnedSoft) {
  UIScreen::Show();
  _cards.clear();
  for (const auto& w : weapons) {
    if (!w) continue;
    // A set with no levels has no level 0 to read, so its icon and description stay empty and only
    // the name shows.
    const bool any = w->MaxLevel() > 0;
    _cards.push_back({any ? w->GetIcon(0) : "", {}, w->Name(), any ? w->GetDescription(0) : ""});
  }
  for (const auto& p : inGamePerks) {
    if (!p) continue;
    const bool any = p->MaxLevel() > 0;
    _cards.push_back({any ? p->GetIcon(0) : "", {}, p->Name(), any ? p->GetDescription(0) : ""});
  }
  _arena = arena;
  if (arena) _cards.push_back({"", _islandRenderTexture, arena->Name(), ""});
  // The list is complete before the sequence starts, since the sequence walks _cards by index.
  return StartCoroutine(ShowSequence(earnedSoft));
}

void UIVictoryMenu::SetPicture(engine::GameObject& holder, const Card& card) {
  auto* raw = holder.GetComponent<engine::RawImage>();
  auto* image = holder.GetComponent<engine::Image>();
  if (raw) {
    raw->SetRenderTexture(card.texture);
    // The two components are switched in opposition: a texture enables the raw image and disables
    // the sprite image, a sprite does the reverse. Both are written each time because the same
    // object shows card after card.
    raw->SetEnabled(static_cast<bool>(card.texture));
  }
  if (image) {
    image->SetSprite(card.sprite);
    image->SetEnabled(!card.texture);
  }
}

engine::Routine UIVictoryMenu::ShowSequence(int earnedSoft) {
  // 1. The next arena's island and the camera that films it, kept until the scene ends.
  engine::Engine* engine = engine::Engine::Current();
  // The island is made once; a later Show finds _island set and uses it again.
  if (_arena && _arena->SceneConfig() && _arena->SceneConfig()->Island() && !_island) {
    if (const engine::GameObject* island = _arena->SceneConfig()->Island()->Root()) {
      // Far from the arena, where only the island camera looks.
      _island = engine->Instantiate(island);
      _island->GetTransform()->SetPosition(kIslandPlace);
    }
  }
  if (_islandCameraPrefab && _islandCameraPrefab->Root() && !_islandCamera) {
    _islandCamera = engine->Instantiate(_islandCameraPrefab->Root());
    if (engine::Camera* camera = IslandCamera(); camera && _islandRenderTexture) {
      // The camera renders into the same texture that the arena's card carries, which is how the
      // island gets onto the card.
      camera->SetTargetTexture(_islandRenderTexture);
    }
  }
  if (_overall) _overall->SetActive(false);
  if (_cardContainer) _cardContainer->GetGameObject()->SetActive(true);
  // 3. One card after another.
  for (size_t i = 0; i < _cards.size(); ++i) {
    const Card& card = _cards[i];
    _current = static_cast<int>(i);
    // Cleared before the show trigger, so a click made while the previous card was hiding does not
    // skip this one. A click during the show animation counts and ends the wait below.
    _nextButtonClicked = false;
    _hideCardCompleted = false;
    if (_card) {
      _card->GetGameObject()->SetActive(true);
      engine::GameObject* holder = _cardImage ? _cardImage->GetGameObject() : (_cardIcon ? _cardIcon->GetGameObject() : nullptr);
      if (holder) SetPicture(*holder, card);
    }
    if (_cardName) _cardName->SetText(card.title);
    if (_cardDescription) _cardDescription->SetText(card.description);
    if (HasAnimation()) {
      _animator->SetTrigger("Show Card");
    } else {
      // Without a controller no animation event comes, so the drop is played here directly.
      OnAnimationShowCardDropped();
    }
    while (!_nextButtonClicked) co_await engine::NextFrame{};
    if (HasAnimation()) {
      _animator->SetTrigger("Hide Card");
    } else {
      // Set by hand for the same reason; otherwise the wait below would not end.
      _hideCardCompleted = true;
    }
    while (!_hideCardCompleted) co_await engine::NextFrame{};
  }
  _current = -1;
  if (_card) _card->GetGameObject()->SetActive(false);
  // 4. The overview.
  if (_grid && _gridCardPrefab) {
    for (const Card& card : _cards) {
      engine::GameObject* item = engine->Instantiate(_gridCardPrefab->GetGameObject(), _grid->GetTransform());
      item->SetActive(true);
      if (card.texture) {
        auto* overall = item->GetComponent<OverallCard>();
        if (!overall) overall = item->AddComponent<OverallCard>();
        overall->SetRenderTexture(card.texture);
      }
      if (engine::Transform* icon = item->GetTransform()->Find("Icon")) SetPicture(*icon->GetGameObject(), card);
    }
  }
  // 5. The gold and the overview.
  if (_earnedCoins) _earnedCoins->SetText(std::to_string(earnedSoft));
  // The cards' stage gives way to the overview.
  if (_cardContainer && _overall && !_overall->GetTransform()->IsChildOf(_cardContainer->GetTransform())) {
    // Skipped when the overview lies inside the container, because switching the container off
    // would hide it too.
    _cardContainer->GetGameObject()->SetActive(false);
  }
  if (_overall) _overall->SetActive(true);
  if (_animator) _animator->SetTrigger("Show Overall");
}
