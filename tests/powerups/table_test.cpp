// The table of powers against the classes that the scene data names: a row that names the wrong
// pickup class, or a pickup that points at another row, would arm one power and dress another.
#include <gtest/gtest.h>

#include "app/game_types.h"
#include "powerups/PowerUps.h"
#include "powerups/Powers.h"

namespace {

TEST(PowerTable, EachRowNamesThePickupClassThatPointsBackAtIt) {
  const ld::TypeRegistry registry = MakeGameRegistry();
  for (std::size_t i = 0; i < kPowers.size(); ++i) {
    const Power& power = kPowers[i];
    SCOPED_TRACE(power.type);
    std::unique_ptr<ld::Component> made = registry.create(power.type);
    auto* pickup = dynamic_cast<PowerUpPickup*>(made.get());
    ASSERT_NE(pickup, nullptr) << "the type names no pickup class";
    EXPECT_EQ(static_cast<std::size_t>(pickup->kind().power), i);
    EXPECT_EQ(&PowerOf(static_cast<PowerId>(i)), &power);
  }
}

TEST(PowerTable, LookupsFindEachRowByEveryNameAndNothingElse) {
  for (std::size_t i = 0; i < kPowers.size(); ++i) {
    const int at = static_cast<int>(i);
    EXPECT_EQ(PowerIndexOfType(kPowers[i].type), at);
    EXPECT_EQ(PowerIndexOfPool(kPowers[i].poolTag), at);
    EXPECT_EQ(PowerIndexOfBanner(kPowers[i].banner), at);
    EXPECT_EQ(PowerOfType(kPowers[i].type), &kPowers[i]);
  }
  // No power held, another case, a colour word where a type belongs.
  for (const char* stray : {"", "redpowerup", "red", "Red "}) {
    EXPECT_EQ(PowerOfType(stray), nullptr) << stray;
    EXPECT_EQ(PowerIndexOfBanner(stray), -1) << stray;
  }
  EXPECT_EQ(PowerIndexOfPool("PlayerCyanProjectiles"), -1) << "the star's own shots are no colour";
}

}  // namespace
