// The two stores between runs: buying and selecting heroes (the price at
// the boundary of the gold, the frame, the saves, the vibration), and the
// perk store's roll (the price at the boundary, the hops, the one card
// left, "max", the bubble) with what is on disk at every moment of a
// purchase, as a process killed then would leave it.

#include <limits>
#include <set>

#include "engine/core/Random.h"
#include "game/config/HeroConfig.h"
#include "game/ui/menu/Hero.h"
#include "game/ui/menu/HeroPanel.h"
#include "game/ui/menu/Perk.h"
#include "tests/game/MenuFixture.h"

namespace {

using test::MenuFixture;

// Drives the hero store and the perk store through their real buttons, then compares three views
// of the result: the player's record in memory, the widgets, and the save read back by OnDisk.
// SetUp opens the menu and caches the stores, so a test starts at the main menu and enters a store
// with OpenHeroes or OpenPerks. Gold and levels are written straight into Player(), which bypasses
// the stores, so the tests refresh the perk button or reopen the hero panel before judging them.
// Roll tests must step frames until IsRolling turns false.
class StoresTest : public MenuFixture {
 protected:
  // The menu has to be open before the pointers are taken, because all three are reached through
  // root.
  void SetUp() override {
    Install();
    OpenMenu();
    heroes = root->HeroStore();
    panel = heroes->Panel();
    perks = root->PerksUpgrade();
  }
  Hero* Card(size_t i) { return heroes->Heroes().at(i); }
  int32_t CostOf(size_t i) { return Card(i)->Config()->Cost(); }
  // The frame is moved by reparenting it under a card, so its parent tells which hero is framed.
  engine::Transform* FrameParent() { return heroes->Selector()->GetTransform()->GetParent(); }
  // Returns void because the ASSERT macros can only leave a function without a return value. The
  // click goes through the main menu, so that menu must be on top when this is called.
  void OpenHeroes() {
    root->MainMenu()->HeroButton()->Click();
    Step();
    ASSERT_TRUE(heroes->IsShown());
  }
  void OpenPerks() {
    root->MainMenu()->PerkButton()->Click();
    Step();
    ASSERT_TRUE(perks->IsShown());
  }
  // Raises every card but the ones listed to its maximum (as bought before).
  void MaxAllBut(std::set<size_t> open) {
    // The set holds positions in Perks(), not perk ids: {2} leaves the third card open, and an
    // empty set leaves none.
    for (size_t i = 0; i < perks->Perks().size(); ++i) {
      if (open.count(i)) continue;
      Perk* card = perks->Perks()[i];
      const int32_t max = card->PerkSetConfig()->MaxLevel();
      // The level lives in two places, the player's record and the card's own display. Both are
      // written, or the card would show a level the record does not have.
      Player().GlobalPerksLevels[card->PerkSetConfig()->Id()] = max;
      card->UpdateDataByLevel(max);
    }
    // Which cards can still be raised decides whether buying is allowed, so the button is judged
    // again after the last card has changed.
    perks->UpdatePlayOutButtonAccessability();
  }
  // Presses buy and steps until the roll is over; the cards hopped on, in order.
  std::vector<Perk*> Roll() {
    std::vector<Perk*> hops;
    auto token = perks->OnHop.Add([&](Perk* p) { hops.push_back(p); });
    perks->PlayoutButton()->Click();
    EXPECT_TRUE(StepUntil([&] { return !perks->IsRolling(); }));
    perks->OnHop.Remove(token);
    return hops;
  }

  // Null until SetUp has run. The fixture borrows these from the menu and does not delete them.
  UIHeroStore* heroes = nullptr;
  HeroPanel* panel = nullptr;
  UIPerksUpgrade* perks = nullptr;
};

TEST_F(StoresTest, OnAFirstLaunchOnlyTheFirstHeroIsOwnedSelectedAndFramed) {
  OpenHeroes();
  ASSERT_EQ(heroes->Heroes().size(), 4u);
  EXPECT_EQ(Card(0)->Name(), "Vellik");
  EXPECT_EQ(FrameParent(), Card(0)->GetTransform());
  Card(0)->GetButton()->Click();
  EXPECT_TRUE(panel->IsOpen());
  // The panel shows one of three buttons: the selected marker for the hero in use, select for an
  // owned one, buy for one not yet owned. The first hero starts in the first state.
  EXPECT_TRUE(panel->SelectedButton()->GetGameObject()->IsActiveSelf());
  EXPECT_FALSE(panel->BuyButton()->GetGameObject()->IsActiveSelf());
  EXPECT_FALSE(panel->SelectButton()->GetGameObject()->IsActiveSelf());
  EXPECT_EQ(panel->HealthText(), "HP: 100");
  EXPECT_EQ(panel->DamageText(), "DMG: 3");
  EXPECT_EQ(panel->WeaponName(), "Hunter's Bow");
  EXPECT_FALSE(panel->WeaponIcon().empty());
}

TEST_F(StoresTest, AHeroCostingOneMoreThanTheGoldCannotBeBoughtOneCostingAllOfItCan) {
  OpenHeroes();
  const int32_t cost = CostOf(1);
  struct Case {
    int32_t gold;
    bool pressable;
  };
  // Both sides of the boundary: with gold one below the cost the button is locked and its text
  // takes the warning colour, with gold equal to the cost it is pressable and black. The gold is
  // set before the card is clicked, so the panel opens on the new amount.
  for (const Case c : {Case{cost - 1, false}, Case{cost, true}}) {
    SCOPED_TRACE(c.gold);
    Player().SoftCurrency = c.gold;
    Card(1)->GetButton()->Click();
    ASSERT_TRUE(panel->BuyButton()->GetGameObject()->IsActiveSelf());
    EXPECT_EQ(panel->BuyButtonText()->GetText(), std::to_string(cost));
    EXPECT_EQ(panel->BuyButton()->IsInteractable(), c.pressable);
    const engine::Color black(0, 0, 0, 1);
    EXPECT_EQ(panel->BuyButtonText()->GetColor(), c.pressable ? black : panel->NotEnoughMoneyColor());
    panel->Close();
    // Checked in both rounds, but it matters after the locked one: the lock and the warning colour
    // must not carry over to the next hero the panel opens on.
    EXPECT_TRUE(panel->BuyButton()->GetInteractable()) << "Close puts the buy button back";
    EXPECT_EQ(panel->BuyButtonText()->GetColor(), black);
  }
}

TEST_F(StoresTest, BuyingAHeroSelectsItMovesTheFrameSavesAndVibratesOnce) {
  OpenHeroes();
  Player().SoftCurrency = CostOf(1);
  // Records both events in one list, so their order is tested as well as their number: a purchase
  // announces the selection before the purchase itself.
  std::vector<std::string> events;
  heroes->HeroSelected.Add([&](Hero*) { events.push_back("selected"); });
  heroes->HeroBought.Add([&](Hero*) { events.push_back("bought"); });
  Card(1)->GetButton()->Click();
  panel->BuyButton()->Click();
  EXPECT_EQ(events, (std::vector<std::string>{"selected", "bought"}));
  EXPECT_EQ(Player().SoftCurrency, 0);
  EXPECT_EQ(Player().SelectedHero, Card(1)->Config()->Id());
  EXPECT_EQ(FrameParent(), Card(1)->GetTransform());
  EXPECT_TRUE(panel->SelectedButton()->GetGameObject()->IsActiveSelf());
  EXPECT_EQ(vibrations[1], 1) << "one medium vibration";
  EXPECT_EQ(root->ResourcePanel()->SoftCurrency(), "0");
  auto disk = OnDisk();
  ASSERT_NE(disk, nullptr);
  EXPECT_EQ(disk->SoftCurrency, 0);
  EXPECT_EQ(disk->SelectedHero, Card(1)->Config()->Id());
  // Counting, rather than searching, also catches a hero entered twice.
  EXPECT_EQ(std::count(disk->BoughtedHeroes.begin(), disk->BoughtedHeroes.end(), Card(1)->Config()->Id()), 1);

  // Selecting the first hero again: the marker, the frame, a save, no vibration.
  panel->Close();
  Card(0)->GetButton()->Click();
  ASSERT_TRUE(panel->SelectButton()->GetGameObject()->IsActiveSelf());
  panel->SelectButton()->Click();
  EXPECT_TRUE(panel->SelectedButton()->GetGameObject()->IsActiveSelf());
  EXPECT_EQ(FrameParent(), Card(0)->GetTransform());
  EXPECT_EQ(OnDisk()->SelectedHero, Card(0)->Config()->Id());
  // Still the single vibration of the purchase above, so selecting added none. The other two
  // strengths have stayed at zero throughout.
  EXPECT_EQ(vibrations[1], 1);
  EXPECT_EQ(vibrations[0] + vibrations[2], 0);
}

TEST_F(StoresTest, PurchasesHoldAtTheLimitsOfGoldAndCountsAndNeverGoOnCredit) {
  constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
  // A hero bought from the most gold there is leaves the rest, once.
  OpenHeroes();
  // The largest value the gold can hold, 2147483647. The purchase has to subtract from it without
  // wrapping round.
  Player().SoftCurrency = kMax;
  Card(1)->GetButton()->Click();
  panel->BuyButton()->Click();
  EXPECT_EQ(Player().SoftCurrency, kMax - CostOf(1));
  // Calls the purchase directly, past the button, so the refusal must come from BuyHero itself.
  // Gold and the list of owned heroes both stay as the first purchase left them.
  panel->BuyHero();
  EXPECT_EQ(Player().SoftCurrency, kMax - CostOf(1)) << "an owned hero is not bought again";
  EXPECT_EQ(std::count(Player().BoughtedHeroes.begin(), Player().BoughtedHeroes.end(), Card(1)->Config()->Id()), 1);
  panel->Close();

  // A press that slips past the locked button buys nothing and saves nothing.
  Player().SoftCurrency = CostOf(2) - 1;
  // Puts the lowered gold on disk first. Without this the file would still hold the balance saved
  // by the purchase above, and the comparison with CostOf(2) - 1 below would fail.
  saveManager->Save();
  Card(2)->GetButton()->Click();
  // Proves the button really is locked, so the direct call that follows stands for a press that
  // got past it.
  ASSERT_FALSE(panel->BuyButton()->IsInteractable());
  panel->BuyHero();
  EXPECT_EQ(Player().SoftCurrency, CostOf(2) - 1);
  EXPECT_EQ(std::count(Player().BoughtedHeroes.begin(), Player().BoughtedHeroes.end(), Card(2)->Config()->Id()), 0);
  EXPECT_EQ(OnDisk()->SoftCurrency, CostOf(2) - 1);
  EXPECT_EQ(OnDisk()->BoughtedHeroes, Player().BoughtedHeroes);
  panel->Close();
  // OpenPerks presses a button of the main menu, so the hero store has to be left first.
  heroes->BackButton()->Click();
  Step();

  // The perk store: a level priced past the gold is not taken on credit; a
  // purchase count at its limit stays there, and the price it gives (the
  // most gold there is) is paid from the most gold there is.
  OpenPerks();
  Perk* card = perks->Perks()[0];
  const int32_t level = perks->GetPerkSetLevel(*card->PerkSetConfig());
  // One gold short: UpgradePerk must return false and leave both the gold and the card's level
  // untouched.
  Player().SoftCurrency = perks->GetCost() - 1;
  EXPECT_FALSE(perks->UpgradePerk(card));
  EXPECT_EQ(Player().SoftCurrency, perks->GetCost() - 1);
  EXPECT_EQ(perks->GetPerkSetLevel(*card->PerkSetConfig()), level);
  // One more purchase would overflow the count, so it has to stay at the limit. The price derived
  // from it is capped at the same value, which makes kMax gold exactly enough: kMax - kMax leaves
  // 0, and the level still rises by one.
  Player().PerksUpgradesCount = kMax;
  EXPECT_EQ(perks->GetCost(), kMax);
  Player().SoftCurrency = kMax;
  EXPECT_TRUE(perks->UpgradePerk(card));
  EXPECT_EQ(Player().SoftCurrency, 0);
  EXPECT_EQ(Player().PerksUpgradesCount, kMax);
  EXPECT_EQ(perks->GetPerkSetLevel(*card->PerkSetConfig()), level + 1);
}

TEST_F(StoresTest, ThePerkPriceAllowsBuyingWithExactlyTheGoldAndNeverWhenEveryCardIsAtItsMaximum) {
  OpenPerks();
  const int32_t cost = perks->GetCost();
  EXPECT_EQ(perks->CostText()->GetText(), std::to_string(cost));
  Player().SoftCurrency = cost - 1;
  // Writing the gold into the record does not go through the store, so the button is refreshed by
  // hand after each change.
  perks->UpdatePlayOutButtonAccessability();
  EXPECT_FALSE(perks->PlayoutButton()->IsInteractable());
  Player().SoftCurrency = cost;
  perks->UpdatePlayOutButtonAccessability();
  EXPECT_TRUE(perks->PlayoutButton()->IsInteractable());
  MaxAllBut({});
  // Plenty of gold, so a locked button can only be due to the cards, which are all at their
  // maximum now.
  Player().SoftCurrency = 1000000;
  perks->UpdatePlayOutButtonAccessability();
  EXPECT_FALSE(perks->PlayoutButton()->IsInteractable());
  for (Perk* card : perks->Perks()) {
    EXPECT_EQ(card->Level(), "max");
    EXPECT_TRUE(card->BlockedImage()->IsActiveSelf());
  }
}

TEST_F(StoresTest, WithOneCardLeftBuyUpgradesItAtOnceWithoutHopsAndSavesBeforeTheBubble) {
  OpenPerks();
  MaxAllBut({2});
  Perk* card = perks->Perks()[2];
  // A card still at level 0 hides what it is behind the question mark and cannot be pressed.
  EXPECT_TRUE(card->Question()->IsActiveSelf());
  EXPECT_FALSE(card->Button()->IsInteractable());
  Player().SoftCurrency = perks->GetCost();
  perks->UpdatePlayOutButtonAccessability();
  const int32_t count = Player().PerksUpgradesCount;
  std::vector<Perk*> hops;
  perks->OnHop.Add([&](Perk* p) { hops.push_back(p); });
  perks->PlayoutButton()->Click();
  // No frame is stepped between the click and these checks: with a single candidate, the choice,
  // the upgrade and the save all happen inside the click.
  EXPECT_EQ(perks->SelectedPerk(), card) << "chosen at once";
  EXPECT_TRUE(hops.empty());
  EXPECT_EQ(card->Level(), "1");
  EXPECT_FALSE(card->Question()->IsActiveSelf());
  // Level 1 shows the first entry of the perk's list, so the index is the level minus one.
  EXPECT_EQ(card->Name(), card->PerkSetConfig()->PerksConfigs()[0]->Name());
  // The button's own flag is already on, while the roll still holds input back. IsInteractable is
  // therefore checked only at the end, once the roll is over.
  EXPECT_TRUE(card->Button()->GetInteractable()) << "pressable once the roll gives input back";
  EXPECT_EQ(Player().SoftCurrency, 0);
  auto disk = OnDisk();
  ASSERT_NE(disk, nullptr);
  EXPECT_EQ(disk->PerksUpgradesCount, count + 1) << "saved right after the purchase";
  EXPECT_EQ(disk->GetGlobalPerkLevel(*card->PerkSetConfig()), 1);
  EXPECT_TRUE(perks->IsRolling()) << "the bubble effect still runs";
  EXPECT_TRUE(StepUntil([&] { return !perks->IsRolling(); }));
  EXPECT_TRUE(card->Button()->IsInteractable());
}

TEST_F(StoresTest, ARollNeverHopsOnTheSameCardTwiceInARowAndIsOnDiskWholeOrNotAtAll) {
  OpenPerks();
  // A fixed seed makes the sequence of hops the same on each run.
  engine::Random::InitState(7);
  struct Case {
    const char* name;
    std::set<size_t> open;
  };
  for (const Case& c : {Case{"two cards alternate", {0, 1}}, Case{"many cards", {}}}) {
    SCOPED_TRACE(c.name);
    if (!c.open.empty()) MaxAllBut(c.open);
    // Priced anew in each round, because the cost follows the purchase count that the previous
    // roll raised. The 5 extra gold is what must be left on disk afterwards.
    Player().SoftCurrency = perks->GetCost() + 5;
    perks->UpdatePlayOutButtonAccessability();
    // Null while nothing has been saved yet. The hop handler below counts that as zero purchases
    // on both sides of its comparison.
    const auto before = OnDisk();
    const int32_t gold = Player().SoftCurrency, count = Player().PerksUpgradesCount;
    std::vector<Perk*> hops;
    auto token = perks->OnHop.Add([&](Perk* p) {
      hops.push_back(p);
      // A kill now, in the middle of the roll, finds the record as it was.
      auto disk = OnDisk();
      EXPECT_EQ(disk ? disk->PerksUpgradesCount : 0, before ? before->PerksUpgradesCount : 0);
    });
    perks->PlayoutButton()->Click();
    EXPECT_FALSE(root->PerksUpgrade()->BackButton()->IsInteractable()) << "no way out during a roll";
    ASSERT_TRUE(StepUntil([&] { return !perks->IsRolling(); }));
    // The handler refers to this round's hops and before, so it must be gone before they go out of
    // scope.
    perks->OnHop.Remove(token);
    // The comparisons of neighbouring hops below would pass without checking anything if there
    // were fewer than two.
    ASSERT_GE(hops.size(), 2u);
    for (size_t i = 1; i < hops.size(); ++i) EXPECT_NE(hops[i], hops[i - 1]);
    if (c.open.size() == 2) {
      // With cards A and B the hops run A, B, A, B, so each equals the one two places earlier.
      for (size_t i = 2; i < hops.size(); ++i) EXPECT_EQ(hops[i], hops[i - 2]) << "two cards alternate";
    }
    // The roll buys the card it stops on, which is the last one hopped on.
    EXPECT_EQ(perks->SelectedPerk(), hops.back());
    auto disk = OnDisk();
    ASSERT_NE(disk, nullptr);
    EXPECT_EQ(disk->PerksUpgradesCount, count + 1);
    EXPECT_EQ(disk->SoftCurrency, gold - (gold - Player().SoftCurrency));
    EXPECT_EQ(disk->SoftCurrency, 5);
    EXPECT_TRUE(root->PerksUpgrade()->BackButton()->IsInteractable());
  }
}

TEST_F(StoresTest, TheBubbleRestartsOnASecondCardAndVanishesWhenTheStoreCloses) {
  OpenPerks();
  for (Perk* card : {perks->Perks()[0], perks->Perks()[1]}) {
    // A card at level 0 cannot be pressed, so the first two are raised to level 1 in the record
    // and on the card.
    Player().GlobalPerksLevels[card->PerkSetConfig()->Id()] = 1;
    card->UpdateDataByLevel(1);
  }
  DescriptionPopup* bubble = perks->Description();
  perks->Perks()[0]->Button()->Click();
  Step(10);
  EXPECT_EQ(bubble->ShownOn(), perks->Perks()[0]->GetComponent<engine::RectTransform>());
  EXPECT_EQ(bubble->Text(), perks->Perks()[0]->Description());
  perks->Perks()[1]->Button()->Click();
  // Time for the bubble to move over and pop up again. The second click comes while it is still
  // shown on the first card.
  Step(10);
  EXPECT_EQ(bubble->ShownOn(), perks->Perks()[1]->GetComponent<engine::RectTransform>());
  EXPECT_EQ(bubble->Text(), perks->Perks()[1]->Description());
  EXPECT_GT(bubble->GetTransform()->GetLocalScale().x, 0.5f) << "popped up";
  perks->BackButton()->Click();
  Step();
  // An exact zero one frame after leaving: closing the store hides the bubble at once by its
  // scale.
  EXPECT_EQ(bubble->GetTransform()->GetLocalScale().x, 0.0f);
}

}  // namespace
