#pragma once
// The six powers, in the one order the game lists its colours in: what names each one in the
// scene data and stored records, what its banner, bar, star and button show, what the power
// button's press and release do, and when the pilot holds it. Every place that tells the powers
// apart reads them here; the classes keep their own names and fields for the scene data.
#include <array>
#include <string>
#include <string_view>

#include "platform/math.h"

class Helper;
class Progress;
class UIController;
namespace ld {
class GameObject;
}  // namespace ld

/// The powers by their place in kPowers.
enum class PowerId { Red, Blue, Yellow, Cyan, Orange, Purple };

/// When the pilot holds a power's button: any one reason is enough.
struct PilotUse {
  enum class Aim { None, Ahead, Behind };
  float shotWithin;    ///< a dodged shot nearer than this
  int threatsAtLeast;  ///< at least this many threats close by
  float dangerAbove;   ///< the star pressed harder than this
  Aim aim;             ///< a rock straight ahead of or behind the star
  bool shields;        ///< while held, rocks and shots cannot hurt the star
  bool fearsBombs;     ///< a time bomb touching it ends the run: let go near one
};

/// One power and the meteoroid colour that drops it.
struct Power {
  const char* colour;               ///< "red": the colour's word in summaries and the star's material name
  const char* poolTag;              ///< "Red": the pool of the colour's meteoroids
  const char* type;                 ///< "RedPowerUp": Helper.PowerType, the pickup's class and power type
  const char* banner;               ///< the power banner's text when it is collected
  const char* icon;                 ///< the power button's image while the power is armed
  const char* pickupLook;           ///< the look of the power's pickup, with the same pictogram
  ld::Color tint;                   ///< the tint of materials named `colour`
  ld::GameObject* Helper::*pickup;  ///< the shared state's field with the power's pickup
  ld::Color Progress::*barColour;   ///< the bar's field with the period's colour
  std::string Progress::*material;  ///< the bar's field with the star's material in the period
  void (*press)(UIController&);     ///< the power button went down
  void (*release)(UIController&);   ///< the power button came up
  void (*end)(Progress&);           ///< the period ended or the star died
  PilotUse pilot;                   ///< when the pilot holds it
};

/// How many powers (and meteoroid colours) there are.
inline constexpr std::size_t kPowerCount = 6;

/// Red, blue, yellow, cyan, orange, purple.
extern const std::array<Power, kPowerCount> kPowers;

/// The power `id`.
inline const Power& PowerOf(PowerId id) { return kPowers[static_cast<std::size_t>(id)]; }

/// The place in kPowers of the power whose type is `type`, or -1.
int PowerIndexOfType(std::string_view type);

/// The power whose type is `type`, or null (no power held).
inline const Power* PowerOfType(std::string_view type) {
  const int i = PowerIndexOfType(type);
  return i < 0 ? nullptr : &kPowers[static_cast<std::size_t>(i)];
}

/// The place in kPowers of the colour whose meteoroid pool is `tag`, or -1.
int PowerIndexOfPool(std::string_view tag);

/// The place in kPowers of the power whose banner reads `text`, or -1.
int PowerIndexOfBanner(std::string_view text);
