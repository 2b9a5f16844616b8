#pragma once
// The six powers, in the one order the game lists its colours in: what names each one in the
// scene data and stored records, and what its banner says. Pickups, the summary and the pilot
// read them here.
#include <array>
#include <string_view>

/// One power and the meteoroid colour that drops it.
struct Power {
  const char* colour;   ///< "red": the colour's word in summaries and material names
  const char* poolTag;  ///< "Red": the pool of the colour's meteoroids
  const char* type;     ///< "RedPowerUp": Helper.PowerType, the pickup's class and power type
  const char* banner;   ///< the power banner's text when it is collected
};

/// Red, blue, yellow, cyan, orange, purple.
inline constexpr std::array<Power, 6> kPowers{{
    {"red", "Red", "RedPowerUp", "SLOW MO!."},
    {"blue", "Blue", "BluePowerUp", "SHIELD"},
    {"yellow", "Yellow", "YellowPowerUp", "SPEED"},
    {"cyan", "Cyan", "CyanPowerUp", "BACK FIRE"},
    {"orange", "Orange", "OrangePowerUp", "FIRE"},
    {"purple", "Purple", "PurplePowerUp", "INVISIBLE"},
}};

/// The place in kPowers of the power whose type is `type`, or -1.
constexpr int PowerIndexOfType(std::string_view type) {
  for (int i = 0; i < int(kPowers.size()); ++i)
    if (type == kPowers[size_t(i)].type) return i;
  return -1;
}

/// The place in kPowers of the colour whose meteoroid pool is `tag`, or -1.
constexpr int PowerIndexOfPool(std::string_view tag) {
  for (int i = 0; i < int(kPowers.size()); ++i)
    if (tag == kPowers[size_t(i)].poolTag) return i;
  return -1;
}

/// The place in kPowers of the power whose banner reads `text`, or -1.
constexpr int PowerIndexOfBanner(std::string_view text) {
  for (int i = 0; i < int(kPowers.size()); ++i)
    if (text == kPowers[size_t(i)].banner) return i;
  return -1;
}
