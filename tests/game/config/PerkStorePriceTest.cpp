// The perk-store price in single precision, rounded half to even.

#include <gtest/gtest.h>

#include "ContentFolder.h"
#include "game/config/PerkStorePriceConfig.h"

namespace {

class PerkStorePriceTest : public test::ContentFolder {
 protected:
  std::shared_ptr<PerkStorePriceConfig> Price(int base, float mod) {
    Write("price.json", {{"$type", "PerkStorePriceConfig"}, {"_basePrice", base}, {"_priceMod", mod}});
    db.Clear();
    return Load<PerkStorePriceConfig>("price.json");
  }
};

TEST_F(PerkStorePriceTest, PricesGrowByTheFactorPerLevelBought) {
  struct Case {
    int base;
    float mod;
    int bought;
    int price;
  };
  const Case cases[] = {
      {100, 1.05f, 0, 100}, {100, 1.05f, 1, 105}, {100, 1.05f, 2, 110},  // 110.25
      {100, 1.05f, 3, 116},                                              // 115.76
      {100, 1.05f, 10, 163}, {100, 1.5f, 0, 100}, {100, 1.5f, 1, 150}, {100, 1.5f, 2, 225},
      {100, 1.5f, 3, 338},  // 337.5, halfway: to the even 338
      {5, 0.5f, 1, 2},      // 2.5, halfway: to the even 2
      {7, 0.5f, 1, 4},      // 3.5, halfway: to the even 4
  };
  for (const Case& c : cases) {
    auto price = Price(c.base, c.mod);
    ASSERT_TRUE(price);
    EXPECT_EQ(price->GetPrice(c.bought), c.price) << c.base << " x " << c.mod << "^" << c.bought;
  }
  EXPECT_TRUE(report.Empty()) << Errors();
  // The defaults of a new asset give the same table.
  EXPECT_EQ(PerkStorePriceConfig().GetPrice(10), 163);
}

TEST(PerkStorePriceRounding, HalvesGoToTheEvenNumber) {
  const std::pair<float, int> cases[] = {{0.5f, 0}, {1.5f, 2}, {2.5f, 2}, {3.5f, 4},
                                         {2.4999f, 2}, {2.5001f, 3}, {-2.5f, -2}};
  for (auto [value, rounded] : cases) EXPECT_EQ(PerkStorePriceConfig::RoundHalfToEven(value), rounded) << value;
}

}  // namespace
