#pragma once
// What the ad network and the system put over the game: the full-screen house ad, the menu's
// banner and the short notice after a share. Drawn after the scene, on the logical screen, from
// the state that platform/ads.h and platform/os.h publish; it keeps only visual state.
#include <array>
#include <string>
#include <vector>

#include "platform/math.h"
#include "platform/sdl/canvas.h"
#include "platform/sdl/text_cache.h"
#include "platform/sdl/ui_layout.h"

namespace ld {
class Runtime;
class Scene;
}  // namespace ld

namespace ld::sdl {

/// What the game puts into the overlay: the house ad's texts and colours and where its banner
/// goes. Empty texts are left out.
struct OverlayContent {
  std::string title;            ///< the large line under the star
  std::string pitch;            ///< the line under the title
  std::string bannerName;       ///< the banner's name, beside its star
  std::string bannerLine;       ///< the banner's line under the name
  std::string playLabel;        ///< on the banner's pill
  std::vector<Color> orbit;     ///< colours of the bodies circling the house ad's star
  std::string bannerPlace;      ///< path of the scene object whose rect the banner fills, or ""
  std::string bannerTapNotice;  ///< the notice a tap on the banner shows, or "" for none
};

/// Sets what the overlay shows; call at start-up, before the first frame is drawn.
void SetOverlayContent(OverlayContent content);

/// The content last set (all empty until then).
const OverlayContent& CurrentOverlayContent();

/// The full-screen ad's close button as drawn on `screen` (UI space): near the safe area's top
/// right corner; valid whenever the ad offers it.
UiBox AdCloseButtonBox(const ScreenLayout& screen);

/// Where the banner goes in `scene` (UI space): the rect of the content's banner place when the
/// scene has it, else 728x90 at the top centre of the safe area (bottom centre for a bottom
/// banner). `scene` may be null.
UiBox BannerBox(const Scene* scene, bool atBottom, const ScreenLayout& screen = {});

/// Draws the ad overlay, the banner and the share notice over a drawn frame.
class OverlayPainter {
 public:
  /// A painter drawing through `canvas` with labels from `text`; both outlive it.
  OverlayPainter(Canvas& canvas, TextCache& text);

  /// Counts the share notice down and moves the animations on by `dt` real seconds; once a frame.
  void animate(Runtime& rt, float dt);
  /// Draws whatever is showing over the frame drawn so far, then flushes (does not present).
  void draw(Runtime& rt);

  /// The logical screen the next frames are drawn on (the design screen until set).
  void setScreen(const ScreenLayout& screen) { screen_ = screen; }
  /// The logical screen drawn on.
  const ScreenLayout& screen() const { return screen_; }
  /// The banner's box (UI space) in the last drawn frame, or null when none was drawn.
  const UiBox* bannerBox() const { return bannerDrawn_ ? &banner_ : nullptr; }
  /// Feedback on the ad's close button: the pointer is over it, or holds it down.
  void setCloseLook(bool hovered, bool pressed) {
    closeHovered_ = hovered;
    closePressed_ = pressed;
  }

 private:
  // One label texture per slot: the text cache keys labels by owner address.
  enum Slot {
    kTitle,
    kGameName,
    kPitch,
    kCountdown,
    kHint,
    kBannerName,
    kBannerLine,
    kBannerPlay,
    kBannerAd,
    kNotice,
    kSlots
  };

  void drawAd();
  void drawAdBackdrop();
  void drawStar(Vec2 c, float r, float strength);
  void drawCloseButton();
  void drawCountdown(float secondsLeft, bool rewarded);
  void drawBanner(const UiBox& box);
  void drawNotice();
  /// Draws `text` with its centre (align 0), left edge (align -1) or right edge (1) at `at`
  /// (screen pixels, y down); returns its drawn width, 0 when nothing was drawn.
  float label(Slot slot, const std::string& text, float px, Vec2 at, Color col, int align = 0,
              bool shadow = true);

  /// The design screen's top left corner in screen pixels (y down): the ad's art is laid out there.
  Vec2 designOrigin() const {
    return screen_.toScreen({screen_.design().x, screen_.design().y + kLogicalHeight});
  }

  Canvas& cv_;
  TextCache& text_;
  ScreenLayout screen_;
  std::array<char, kSlots> slots_{};
  uint64_t frame_ = 0;
  float clock_ = 0;

  // The ad being shown, as far as drawing needs to know it.
  bool adWasActive_ = false;
  float adTotal_ = 1;  // the countdown's length, taken when the ad opens (for the progress bar)
  float adLastLeft_ = 0;
  int countdownShown_ = -1;
  bool countdownRewarded_ = false;
  std::string countdownText_;
  bool closeHovered_ = false, closePressed_ = false;

  UiBox banner_;
  bool bannerDrawn_ = false;

  float noticeAge_ = 0;  // real seconds since the notice on screen appeared
  float noticeLastLeft_ = 0;
};

}  // namespace ld::sdl
