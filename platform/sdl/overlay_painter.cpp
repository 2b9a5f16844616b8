// The house ad, the banner and the share notice, drawn over the scene.
#include "platform/sdl/overlay_painter.h"

#include <algorithm>
#include <cmath>

#include "platform/ads.h"
#include "platform/object.h"
#include "platform/os.h"
#include "platform/runtime.h"
#include "platform/scene.h"
#include "platform/sdl/looks.h"
#include "platform/ui.h"

namespace ld::sdl {
namespace {

// Paints what lies over the scene: animate moves the clock, frame counter and notice on, then draw
// paints the banner, the ad and the notice in that order, so the ad covers the banner and a notice
// shows over both. Boxes handed to callers are in UI space, y up, while drawing is in screen
// pixels, y down. Texts come from the shared content set at start-up; the ad's length and the
// notice's age are worked out by comparing the time left with the previous frame's.
constexpr float kTau = 6.2831853f;
// The close button: a disc this far in from the safe area's top right corner.
constexpr float kCloseInset = 96;
constexpr float kCloseRadius = 46;
// A finger is less precise than the drawn disc: the button answers a little beyond its rim.
constexpr float kCloseReach = 70;

constexpr float kBannerW = 728, kBannerH = 90;
constexpr int kMaxUiDepth = 16;

constexpr float kNoticeFadeIn = 0.2f, kNoticeFadeOut = 0.6f;

const Color kGold{1.0f, 0.86f, 0.45f, 1};
const Color kInk{0.06f, 0.05f, 0.12f, 1};
const std::string kForfeit = "Closing now forfeits the reward";
const std::string kEarned = "Reward earned";
const std::string kAdMark = "Ad";

// UI space (y up) to the canvas's screen pixels (y down), as a top-left corner and size.
struct ScreenRect {
  float x, y, w, h;
};
// A UI box's y is its bottom edge, so the top edge on screen is the height less both y and h: y
// 900 and h 90 on a screen 1080 high give 90.
ScreenRect ToScreen(const UiBox& b, const ScreenLayout& s) { return {b.x, s.height - b.y - b.h, b.w, b.h}; }

// The close button's centre, in screen pixels (y down).
Vec2 CloseCentre(const ScreenLayout& s) {
  UiBox safe = s.safeArea();
  return s.toScreen({safe.x + safe.w - kCloseInset, safe.y + safe.h - kCloseInset});
}

// Even i are the tips and odd i the notches at 45% of the radius, 36 degrees apart. With no turn,
// i = 0 points straight up, since the angle starts at -90 degrees and y grows downward.
Vec2 StarPoint(Vec2 c, float r, int i, float turn) {
  float a = kTau * float(i) / 10 - kTau / 4 + turn;
  float rr = (i % 2 == 0) ? r : r * 0.45f;
  return {c.x + std::cos(a) * rr, c.y + std::sin(a) * rr};
}

OverlayContent& Content() {
  static OverlayContent content;
  return content;
}

}  // namespace

void SetOverlayContent(OverlayContent content) { Content() = std::move(content); }

const OverlayContent& CurrentOverlayContent() { return Content(); }

UiBox AdCloseButtonBox(const ScreenLayout& screen) {
  // Derived from the drawn centre, so disc and tap box move together: a square 140 wide around a
  // disc 92 across.
  Vec2 c = screen.toUi(CloseCentre(screen));
  return {c.x - kCloseReach, c.y - kCloseReach, kCloseReach * 2, kCloseReach * 2};
}

UiBox BannerBox(const Scene* scene, bool atBottom, const ScreenLayout& screen) {
  const std::string& path = Content().bannerPlace;
  const GameObject* place = scene && !path.empty() ? scene->find(path) : nullptr;
  if (place && place->getComponent<UIRect>()) {
    // Laid out from the root down, as the UI painter does (tweens aside: the place never moves).
    const GameObject* chain[kMaxUiDepth];
    int n = 0;
    // Stops at 16 objects so that chain cannot overflow; ancestors above those take no part in the
    // layout.
    for (const GameObject* g = place; g && n < kMaxUiDepth; g = g->parent()) chain[n++] = g;
    UiBox box = screen.design();
    // The place is first in chain and its topmost ancestor last, so counting down lays out parents
    // before children. An object without a UIRect passes the box on unchanged.
    for (int i = n - 1; i >= 0; --i)
      if (const auto* rect = chain[i]->getComponent<UIRect>()) {
        Vec3 s = chain[i]->transform().lossyScale();
        box = LayoutBox(box, *rect, {s.x, s.y}, screen);
      }
    // A place laid out to one unit or less either way counts as missing, and the default below
    // applies.
    if (box.w > 1 && box.h > 1) return box;
  }
  UiBox safe = screen.safeArea();
  float y = atBottom ? safe.y : safe.y + safe.h - kBannerH;
  return {safe.x + (safe.w - kBannerW) * 0.5f, y, kBannerW, kBannerH};
}

OverlayPainter::OverlayPainter(Canvas& canvas, TextCache& text) : cv_(canvas), text_(text) {
  // Room for the longer prefix and any int, so rebuilding the countdown does not have to grow the
  // string.
  countdownText_.reserve(32);
}

void OverlayPainter::animate(Runtime&, float dt) {
  // A stall counts as a quarter second at most, so a two-second hitch takes only 0.25 s off the
  // notice and the animations do not jump.
  dt = Clamp(dt, 0, 0.25f);
  ++frame_;
  clock_ += dt;
  os::Notice::advance(dt);
  float left = os::Notice::secondsLeft();
  // A notice shown again (or replaced) starts over: its time left went up.
  if (left <= 0 || left > noticeLastLeft_) noticeAge_ = 0;
  else noticeAge_ += dt;
  noticeLastLeft_ = left;
}

void OverlayPainter::draw(Runtime& rt) {
  // Cleared first, so that bannerBox() gives null after a frame without a banner instead of the
  // box of an earlier one.
  bannerDrawn_ = false;
  const ads::BannerView* banner = ads::Overlay::banner();
  if (banner && banner->visible() && banner->loaded()) {
    banner_ = BannerBox(rt.hasScene() ? &rt.scene() : nullptr, banner->position() == ads::AdPosition::Bottom,
                        screen_);
    bannerDrawn_ = true;
    drawBanner(banner_);
  }
  if (ads::Overlay::active()) {
    drawAd();
  } else {
    // Forgetting the ad makes drawAd take a fresh total when the next one opens.
    adWasActive_ = false;
    closeHovered_ = closePressed_ = false;
  }
  if (os::Notice::active()) drawNotice();
  cv_.normal();
  cv_.flush();
}

float OverlayPainter::label(Slot slot, const std::string& text, float px, Vec2 at, Color col, int align,
                            bool shadow) {
  // The cache is asked for a whole size, and k below scales its texture to the exact px: the
  // default banner's name, 27.54 px, asks for 28.
  const auto* l = text_.get(&slots_[slot], text, int(std::lround(px)), frame_);
  if (!l || col.a <= 0.002f) return 0;
  float k = px / float(l->size);
  float w = float(l->w) * k, h = float(l->h) * k;
  float x = align < 0 ? at.x : align > 0 ? at.x - w : at.x - w * 0.5f;
  float y = at.y - h * 0.5f;
  // Drawn before the text so that it lies beneath, at half the text's alpha so that both fade
  // together.
  if (shadow) cv_.texture(l->texture, SDL_FRect{x + 2, y + 3, w, h}, Color{0, 0, 0, col.a * 0.5f});
  cv_.texture(l->texture, SDL_FRect{x, y, w, h}, col);
  return w;
}

// --- the full-screen ad ---------------------------------------------------------------------

void OverlayPainter::drawAd() {
  float left = ads::Overlay::secondsLeft();
  bool rewarded = ads::Overlay::kind() == "rewarded";
  // A rise in the time left means another ad has taken over without a gap, so the total is taken
  // again. The floor of 0.5 keeps drawCountdown from dividing by zero.
  if (!adWasActive_ || left > adLastLeft_ + 0.001f) adTotal_ = std::max(left, 0.5f);
  adWasActive_ = true;
  adLastLeft_ = left;

  drawAdBackdrop();

  // The header says plainly that this is an advertisement.
  cv_.normal();
  const float top = screen_.safe.top, mid = screen_.width * 0.5f;
  cv_.rect(0, 0, screen_.width, top + 84, Color{0, 0, 0, 0.35f});
  cv_.rect(0, top + 84, screen_.width, 2, kGold.withAlpha(0.35f));
  label(kTitle, ads::Overlay::title(), 34, {mid, top + 42}, Color{0.85f, 0.82f, 0.95f, 0.9f});

  const Vec2 o = designOrigin();
  Vec2 star{mid, o.y + 420};
  // Swings between 0 and 1 about every 2.6 seconds, taking the star's radius from 128 to about
  // 132.5 and its strength from 0.8 to 1.
  float pulse = 0.5f + 0.5f * std::sin(clock_ * 2.4f);
  // The bodies on a tilted orbit: the far half passes behind the star.
  const auto& orbit = Content().orbit;
  // Called on both sides of drawStar, since draw order alone decides what hides what. A negative
  // sin(a) is the far half, which also sits higher on the screen. With no orbit colours the loop
  // does not run, so the division by the size is never reached.
  auto rocks = [&](bool far) {
    for (size_t i = 0; i < orbit.size(); ++i) {
      float a = clock_ * 0.35f + kTau * float(i) / float(orbit.size());
      if ((std::sin(a) < 0) != far) continue;
      Vec2 p{star.x + std::cos(a) * 360, star.y + std::sin(a) * 110};
      // Runs from 0.1 at the far end to 1 at the near end, so the radius grows from 11.9 to 20
      // pixels and the colour from 0.55 to full opacity.
      float near = 0.55f + 0.45f * std::sin(a);
      float r = 11 + 9 * near;
      cv_.glow(p, r * 3, orbit[i].withAlpha(0.35f * near));
      cv_.normal();
      cv_.disc(p, r, Lighten(orbit[i], 0.3f).withAlpha(0.5f + 0.5f * near),
               Darken(orbit[i], 0.25f).withAlpha(0.5f + 0.5f * near));
    }
  };
  rocks(true);
  drawStar(star, 128 * (1.0f + 0.035f * pulse), 0.8f + 0.2f * pulse);
  rocks(false);

  label(kGameName, Content().title, 112, {mid, o.y + 700}, Color{1.0f, 0.95f, 0.78f, 1});
  label(kPitch, Content().pitch, 46, {mid, o.y + 800}, Color{0.78f, 0.8f, 1.0f, 0.95f});
  drawCountdown(left, rewarded);
  // Comes last because the disc reaches into the header strip and has to lie over it.
  if (ads::Overlay::closeAvailable()) drawCloseButton();
}

void OverlayPainter::drawAdBackdrop() {
  cv_.normal();
  // Opaque: the ad covers the game entirely.
  const float w = screen_.width, h = screen_.height;
  cv_.rectGradient(0, 0, w, h, Color{0.025f, 0.02f, 0.08f, 1}, Color{0.08f, 0.035f, 0.15f, 1});
  cv_.glow({w * 0.22f, h * 0.3f}, 700, Color{0.35f, 0.12f, 0.55f, 0.22f});
  cv_.glow({w * 0.8f, h * 0.72f}, 760, Color{0.05f, 0.3f, 0.45f, 0.22f});
  // As many stars to the area as on the design screen, up to a bound.
  const int stars = std::min(360, int(90 * w * h / (kLogicalWidth * kLogicalHeight)));
  for (int i = 0; i < stars; ++i) {
    // Each star is hashed from its index, so it comes back in the same place every frame with
    // nothing stored. The multipliers give position, size and twinkle speed separate inputs to the
    // hash.
    uint32_t id = uint32_t(7000 + i);
    Vec2 p{Hash01(id * 3 + 1) * w, Hash01(id * 3 + 2) * h};
    // Brightness swings between 0.2 and 1; the hashed speed and the offset by i keep the stars
    // from twinkling in step.
    float tw = 0.6f + 0.4f * std::sin(clock_ * (0.8f + Hash01(id * 7) * 2) + float(i));
    float r = 1.0f + Hash01(id * 5) * 2.2f;
    cv_.glow(p, r * 3.5f, Color{0.85f, 0.9f, 1.0f, 0.25f * tw});
    cv_.additive();
    cv_.disc(p, r * 0.6f, Color{1, 1, 1, 0.6f * tw}, Color{1, 1, 1, 0.6f * tw}, 6);
    cv_.normal();
  }
}

void OverlayPainter::drawStar(Vec2 c, float r, float strength) {
  // The star drifts in from the lower left, leaving a fading streak.
  Vec2 dir = Vec2{-0.92f, 0.38f}.normalized();
  // Ten glows out to 3.4 radii: as t goes from 0.1 to 1 they shrink from 0.84r to 0.3r and fade to
  // nothing.
  for (int i = 1; i <= 10; ++i) {
    float t = float(i) / 10;
    cv_.glow(c + dir * (r * 3.4f * t), r * (0.9f - 0.6f * t), kGold.withAlpha(0.22f * (1 - t) * strength));
  }
  cv_.glow(c, r * 4.2f, Color{1.0f, 0.7f, 0.3f, 0.28f * strength});
  cv_.glow(c, r * 2.1f, Color{1.0f, 0.85f, 0.5f, 0.55f * strength});
  cv_.glowStreak(c, {1, 0}, r * 3.2f, r * 0.16f, Color{1.0f, 0.95f, 0.8f, 0.6f * strength});
  cv_.glowStreak(c, {0, 1}, r * 2.2f, r * 0.12f, Color{1.0f, 0.95f, 0.8f, 0.45f * strength});
  Vec2 pts[10];
  // The star rocks by at most 0.08 radians, about 4.6 degrees, each way.
  float turn = std::sin(clock_ * 0.5f) * 0.08f;
  for (int i = 0; i < 10; ++i) pts[i] = StarPoint(c, r, i, turn);
  cv_.normal();
  cv_.fan(c, pts, 10, Color{1, 1, 0.95f, 1}, Color{1.0f, 0.8f, 0.35f, 1});
  cv_.glow(c, r * 0.7f, Color{1, 1, 1, 0.8f * strength});
}

void OverlayPainter::drawCloseButton() {
  const Vec2 kClose = CloseCentre(screen_);
  // Pressing shrinks only the drawing, from 46 to 41.4; the box from AdCloseButtonBox keeps its
  // size.
  float r = kCloseRadius * (closePressed_ ? 0.9f : 1.0f);
  Color fill = closeHovered_ ? Color{0.3f, 0.28f, 0.45f, 0.95f} : Color{0.12f, 0.11f, 0.22f, 0.9f};
  cv_.glow(kClose, r * 1.8f, Color{0.7f, 0.75f, 1.0f, closeHovered_ ? 0.3f : 0.15f});
  cv_.normal();
  cv_.disc(kClose, r, fill);
  cv_.ring(kClose, r - 3, r, Color{0.85f, 0.85f, 1.0f, 0.8f});
  float s = r * 0.36f, w = std::max(4.0f, r * 0.13f);
  Color x{1, 1, 1, 0.95f};
  cv_.line(kClose + Vec2{-s, -s}, kClose + Vec2{s, s}, w, x);
  cv_.line(kClose + Vec2{-s, s}, kClose + Vec2{s, -s}, w, x);
}

void OverlayPainter::drawCountdown(float left, bool rewarded) {
  // Rounds up, so 4.2 seconds left shows 5 and 0 appears only at the end. The small offset keeps a
  // hair over a whole second, such as 5.00005, from showing 6.
  int shown = int(std::ceil(left - 1e-4f));
  if (shown != countdownShown_ || rewarded != countdownRewarded_) {
    // Rebuilt only when the number changes, not every frame.
    countdownShown_ = shown;
    countdownRewarded_ = rewarded;
    countdownText_ = rewarded ? "Reward in " : "Close in ";
    countdownText_ += std::to_string(std::max(shown, 0));
  }
  constexpr float kBarW = 520;
  const float kY = designOrigin().y + 930, mid = screen_.width * 0.5f;
  // At 0 the bar and the hint go away; a rewarded ad then says the reward is earned, and other ads
  // show nothing here.
  if (shown > 0) {
    label(kCountdown, countdownText_, 40, {mid, kY}, Color{1, 1, 1, 0.95f});
    // With 6 of 15 seconds left this is 0.6, a fill 312 pixels wide.
    float done = Clamp(1 - left / adTotal_, 0, 1);
    float x = mid - kBarW * 0.5f;
    cv_.normal();
    cv_.roundRect(x, kY + 40, kBarW, 10, 5, Color{1, 1, 1, 0.15f});
    // At 2% the fill is 10.4 pixels wide, just enough for its two rounded ends of radius 5.
    if (done > 0.02f) cv_.roundRect(x, kY + 40, kBarW * done, 10, 5, kGold.withAlpha(0.9f));
    if (rewarded) label(kHint, kForfeit, 26, {mid, kY + 90}, Color{0.7f, 0.7f, 0.85f, 0.75f});
  } else if (rewarded) {
    label(kCountdown, kEarned, 40, {mid, kY}, Color{0.6f, 1.0f, 0.7f, 0.95f});
  }
}

// --- the banner -----------------------------------------------------------------------------

void OverlayPainter::drawBanner(const UiBox& box) {
  ScreenRect b = ToScreen(box, screen_);
  // A little inside its place, so a place flush with the screen's edge still shows the rim.
  const float inset = std::min(6.0f, std::min(b.w, b.h) * 0.05f);
  // The right side is worked out in full from the old b before it is replaced. The default 728x90
  // banner gets an inset of 4.5 and becomes 719x81.
  b = {b.x + inset, b.y + inset, b.w - inset * 2, b.h - inset * 2};
  // The star, texts and pill are sized from h, so they scale with a place of another height.
  float h = b.h, cy = b.y + h * 0.5f;
  float rad = std::min(18.0f, h * 0.25f);
  cv_.normal();
  cv_.roundRect(b.x, b.y, b.w, b.h, rad, Color{0.05f, 0.04f, 0.13f, 0.96f});
  cv_.glowStreak({b.x + b.w * 0.5f, b.y + h * 0.3f}, {1, 0}, b.w * 0.5f, h * 0.5f,
                 Color{0.35f, 0.3f, 0.8f, 0.12f});
  cv_.normal();
  cv_.roundRectOutline(b.x, b.y, b.w, b.h, rad, 2, kGold.withAlpha(0.55f));

  // A small glowing star on the left, the name and a line beside it, a play pill on the right.
  Vec2 star{b.x + h * 0.75f, cy};
  float sr = h * 0.26f;
  cv_.glow(star, sr * 2.6f, Color{1.0f, 0.8f, 0.4f, 0.5f});
  Vec2 pts[10];
  for (int i = 0; i < 10; ++i) pts[i] = StarPoint(star, sr, i, 0);
  cv_.normal();
  cv_.fan(star, pts, 10, Color{1, 1, 0.95f, 1}, Color{1.0f, 0.8f, 0.35f, 1});

  float textX = star.x + sr * 2.2f;
  label(kBannerName, Content().bannerName, h * 0.34f, {textX, cy - h * 0.16f}, Color{1.0f, 0.95f, 0.8f, 1},
        -1);
  label(kBannerLine, Content().bannerLine, h * 0.21f, {textX, cy + h * 0.2f},
        Color{0.75f, 0.78f, 0.95f, 0.9f}, -1, false);

  float pillH = h * 0.5f, pillW = pillH * 2.6f;
  // Placed from the right edge inward, leaving a gap of 0.35h beside the pill.
  float px = b.x + b.w - pillW - h * 0.35f, py = cy - pillH * 0.5f;
  cv_.normal();
  cv_.roundRect(px, py, pillW, pillH, pillH * 0.5f, kGold);
  label(kBannerPlay, Content().playLabel, pillH * 0.5f, {px + pillW * 0.5f, cy}, kInk, 0, false);

  // The mark that tells it apart from the game's own panels.
  float markH = std::max(16.0f, h * 0.22f), markW = markH * 1.7f;
  cv_.normal();
  // The mark takes 22% of the height but at least 16 pixels, a floor that applies once h is below
  // about 73.
  cv_.roundRect(b.x + 4, b.y + 4, markW, markH, 3, Color{1.0f, 0.75f, 0.2f, 0.95f});
  label(kBannerAd, kAdMark, markH * 0.72f, {b.x + 4 + markW * 0.5f, b.y + 4 + markH * 0.5f}, kInk, 0, false);
}

// --- the notice -----------------------------------------------------------------------------

void OverlayPainter::drawNotice() {
  float in = Clamp(noticeAge_ / kNoticeFadeIn, 0, 1);
  float out = Clamp(os::Notice::secondsLeft() / kNoticeFadeOut, 0, 1);
  // The lower fade wins, so a notice too short for both turns from rising to falling without a
  // jump: at age 0.1 with 0.3 seconds left, both are 0.5.
  float a = std::min(in, out);
  if (a <= 0.002f) return;
  const std::string text = os::Notice::text();
  // Fetched here only to measure the text; label asks again with the same slot, text and size, so
  // the pill fits what is drawn. A width of 400 stands in when there is no texture.
  const auto* l = text_.get(&slots_[kNotice], text, 36, frame_);
  float textW = l ? float(l->w) * 36.0f / float(l->size) : 400;
  float w = textW + 96, h = 76;
  // Just under the banner's place, across the middle: clear of the buttons along the bottom.
  const float mid = screen_.width * 0.5f;
  // Starts 18 pixels low and slides up into place as the notice fades in.
  float x = mid - w * 0.5f, y = screen_.safe.top + 150 - h * 0.5f + (1 - in) * 18;
  cv_.glow({mid, y + h * 0.5f}, w * 0.6f, Color{0.3f, 0.8f, 1.0f, 0.12f * a});
  cv_.normal();
  cv_.roundRect(x, y, w, h, h * 0.5f, Color{0.08f, 0.09f, 0.18f, 0.92f * a});
  cv_.roundRectOutline(x, y, w, h, h * 0.5f, 2, Color{0.45f, 0.85f, 1.0f, 0.7f * a});
  label(kNotice, text, 36, {mid, y + h * 0.5f}, Color{1, 1, 1, a});
}

}  // namespace ld::sdl
