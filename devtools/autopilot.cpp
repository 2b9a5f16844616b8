// The built-in pilot (see autopilot.h). It steers by a potential field: threats push the star
// away, harder the closer they are and the faster they close in; the arena's edges push it
// inwards; food (charge points, shooting stars, pickups, meteoroids it can ram) pulls it in.
#include "devtools/autopilot.h"

#include <algorithm>
#include <cmath>

#include "app/session.h"
#include "devtools/player_inputs.h"
#include "platform/ads.h"
#include "platform/render.h"
#include "platform/scene.h"
#include "platform/ui.h"
#include "powerups/Powers.h"

namespace ld {

namespace {

// Seen velocities are per frame of the screen, at the 60 frames a second a player watches.
constexpr float kFramesPerSecond = 60;
constexpr float kRockRadius = 0.55f;
// Frames a power is held at the least, so that it does not flicker on and off.
constexpr int kMinHold = 30;

float Length(Vec2 v) { return std::sqrt(v.x * v.x + v.y * v.y); }
Vec2 Scaled(Vec2 v, float k) { return {v.x * k, v.y * k}; }
Vec2 Plus(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
Vec2 Minus(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
float Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
Vec2 Unit(Vec2 v) {
  float l = Length(v);
  return l > 1e-5f ? Scaled(v, 1 / l) : Vec2{};
}

/// Repulsion that grows as the gap closes: `k` over the squared gap, the gap kept above `floor`.
float Push(float k, float gap, float floor) {
  float g = std::max(gap, floor);
  return k / (g * g);
}

/// The sideways push that takes the star off the line of something coming at it: strongest when
/// it would pass close and soon. `room` says how far the star can go each way before an edge.
Vec2 Dodge(Vec2 away, Vec2 rel, float safe, float horizon, float k, float& weight, float (*room)(Vec2, void*),
           void* ctx) {
  weight = 0;
  float speed2 = Dot(rel, rel);
  if (speed2 < 1e-3f) return {};
  float t = Dot(away, rel) / speed2;
  if (t < 0 || t > horizon) return {};
  Vec2 miss = Minus(away, Scaled(rel, t));  // from its closest point to the star
  float missBy = Length(miss);
  if (missBy >= safe) return {};
  Vec2 side = missBy > 0.05f ? Scaled(miss, 1 / missBy) : Unit(Vec2{-rel.y, rel.x});
  // Pinned against an edge, the other side is the way out.
  if (room(side, ctx) < 1.2f && room(Scaled(side, -1), ctx) > room(side, ctx)) side = Scaled(side, -1);
  weight = k * (safe - missBy) / safe / (t + 0.2f);
  return Scaled(side, weight);
}

}  // namespace

float Autopilot::room(Vec2 dir, void* self) {
  auto* p = static_cast<Autopilot*>(self);
  float best = 1e9f;
  if (dir.x < -1e-3f) best = std::min(best, (p->me_.x - p->left_) / -dir.x);
  if (dir.x > 1e-3f) best = std::min(best, (p->right_ - p->me_.x) / dir.x);
  if (dir.y < -1e-3f) best = std::min(best, (p->me_.y - p->bottom_) / -dir.y);
  if (dir.y > 1e-3f) best = std::min(best, (p->top_ - p->me_.y) / dir.y);
  return best;
}

bool Autopilot::shown(std::string_view path) const {
  for (const Shown& s : buttons_)
    if (s.path == path)
      return s.button->gameObject().activeInHierarchy() && s.button->enabled() && s.button->interactable;
  return false;
}

bool Autopilot::tap(std::string_view path) { return shown(path) && in_.click(std::string(path)); }

Autopilot::Look Autopilot::classify(const GameObject& o, const SpriteRenderer& s) const {
  const std::string& shape = s.shape;
  if (shape == "glow")
    return o.tag == "Player" ? Look::Me : o.tag == "shootingstar" ? Look::ShootingStar : Look::Other;
  if (shape == "rock") return Look::Meteoroid;  // rammers are told apart by colour each frame
  if (shape == "spark") return o.tag == "Projectile" ? Look::Projectile : Look::Charge;
  if (shape == "mote") return Look::Charge;
  if (shape == "bomb") return Look::Bomb;
  if (shape.starts_with("pickup")) return Look::Pickup;  // each power's gift wears its own icon
  if (shape == "marker") return Look::Marker;
  if (shape == "ring") return Look::Shield;
  if (o.tag == "Border") return Look::Border;
  return Look::Other;
}

void Autopilot::rescan(Scene& scene) {
  // A new scene may reuse the old one's memory; its build index tells them apart here.
  bool sameScene = scene_ == &scene && sceneIndex_ == scene.buildIndex;
  if (sameScene && objectCount_ == scene.objects().size()) return;
  scene_ = &scene;
  sceneIndex_ = scene.buildIndex;
  objectCount_ = scene.objects().size();
  std::vector<Seen> old;
  if (sameScene) old.swap(seen_);
  seen_.clear();
  buttons_.clear();
  texts_.clear();
  glowBar_ = nullptr;
  for (GameObject* o : scene.objects()) {
    if (o->isTemplate()) continue;
    if (auto* b = o->getComponent<Button>()) buttons_.push_back({o->path(), b});
    if (auto* t = o->getComponent<Text>()) texts_.push_back(t);
    if (o->tag == "Progress") glowBar_ = o;
    auto* sprite = o->getComponent<SpriteRenderer>();
    if (!sprite) continue;
    Look look = classify(*o, *sprite);
    if (look == Look::Other) continue;
    Seen s{o, sprite};
    s.look = look;
    if (look == Look::Meteoroid)
      for (GameObject* child : o->children())
        if (auto* c = child->getComponent<SpriteRenderer>(); c && c->shape == "core") s.core = c;
    for (const Seen& before : old)
      if (before.object == o) s.pos = before.pos, s.vel = before.vel, s.seenBefore = before.seenBefore;
    seen_.push_back(s);
  }
}

void Autopilot::look() {
  meVisible_ = shieldUp_ = false;
  for (Seen& s : seen_) {
    bool visible = s.object->activeInHierarchy() && s.sprite->enabled();
    if (!visible) {
      s.visible = s.seenBefore = false;
      continue;
    }
    Vec3 p = s.object->transform().position();
    Vec2 now{p.x, p.y};
    // Some frames run no physics step and show no motion: keep the motion last seen then.
    if (!s.seenBefore) s.vel = {};
    else if (now.x != s.pos.x || now.y != s.pos.y) s.vel = Scaled(Minus(now, s.pos), kFramesPerSecond);
    s.pos = now;
    s.visible = s.seenBefore = true;
    switch (s.look) {
      case Look::Me:
        me_ = now, myVel_ = s.vel, meVisible_ = true;
        break;
      case Look::Shield:
        shieldUp_ = true;
        break;
      case Look::Border: {
        Vec2 size = s.sprite->size;
        if (size.y > size.x) (now.x < 0 ? left_ : right_) = now.x;
        else (now.y < 0 ? bottom_ : top_) = now.y;
        break;
      }
      default:
        break;
    }
  }
  if (glowBar_) glow_ = glowBar_->activeInHierarchy() ? glowBar_->transform().localScale().x : glow_;
  for (Text* t : texts_) {
    if (!t->gameObject().activeInHierarchy()) continue;
    if (int i = PowerIndexOfBanner(t->text); i >= 0) power_ = &kPowers[size_t(i)];
  }
}

void Autopilot::menu() {
  if (played_) {
    finished_ = true;
    return;
  }
  if (tap("Menu/DemoDialog/GotIt")) return;
  if (menuWait_ > 0) {
    --menuWait_;
    return;
  }
  if (tap("Menu/PlayButton")) menuWait_ = 30;
}

bool Autopilot::dialogs() {
  if (ads::Overlay::active()) {
    // A rewarded video is closed once it has paid out; an interstitial as soon as it allows.
    bool paid = ads::Overlay::kind() == "rewarded" ? ads::Overlay::secondsLeft() <= 0 : true;
    if (paid && ++adWait_ > 10 && in_.closeAd()) adWait_ = 0;
    return true;
  }
  adWait_ = 0;
  static const char* const kTaps[] = {"UI/RewardConfirm/Continue", "UI/ReviveDialog/Watch",
                                      "EndUI/HomeButton", "UI/ExitDialog/Stay", "UI/PauseMenu/Resume"};
  for (const char* path : kTaps)
    if (tap(path)) return true;
  for (const char* path : kTaps)
    if (shown(path)) return true;  // shown but not yet taken: wait for it
  return false;
}

void Autopilot::fly() {
  Vec2 force{};
  danger_ = 0;
  nearThreats_ = 0;
  nearestShot_ = nearestBomb_ = 1e9f;
  targetAhead_ = targetBehind_ = false;
  bool hungry = glow_ < 0.5f;
  float chased = 0;  // how hard rammers press in
  bool shielded = holding_ && power_ && power_->pilot.shields;
  Vec2 facing = Length(steer_) > 0.2f ? Unit(steer_) : facing_;
  facing_ = facing;

  for (const Seen& s : seen_) {
    if (!s.visible || s.look == Look::Me) continue;
    Vec2 away = Minus(me_, s.pos);
    float dist = Length(away);
    Vec2 dir = dist > 1e-4f ? Scaled(away, 1 / dist) : Vec2{0, 1};
    Vec2 rel = Minus(s.vel, myVel_);
    float closing = std::max(0.0f, Dot(rel, dir));
    switch (s.look) {
      case Look::Meteoroid: {
        if (s.object->tag == "EnemyYellow") {  // the yellow rock rams, and touching it kills
          float dodged = 0;
          force = Plus(force, Dodge(away, rel, 2.0f, 1.2f, 6, dodged, &Autopilot::room, this));
          float w = dist < 5 ? Push(3, dist - 2 * kRockRadius, 0.25f) * (1 + closing / 3) : 0;
          force = Plus(force, Scaled(dir, w));
          danger_ += w + dodged;
          if (dist < 7) chased += 1 / std::max(dist, 1.0f);
          if (dist < 4) ++nearThreats_;
          break;
        }
        // A rock about to fire lights up (its core turns pale); its shot comes out at its face,
        // so keep well clear.
        const Color& c = s.core ? s.core->color : s.sprite->color;
        bool loaded = c.r + c.g + c.b > 2.3f;
        if (dist < 3) ++nearThreats_;
        if (dist < 9 && Dot(Scaled(dir, -1), facing) > 0.93f) targetAhead_ = true;
        if (dist < 9 && Dot(dir, facing) > 0.93f) targetBehind_ = true;
        if (loaded && !shielded) {
          float w = dist < 4.5f ? Push(3, dist - 1.2f, 0.15f) : 0;
          force = Plus(force, Scaled(dir, w));
          danger_ += w;
          break;
        }
        // Ramming pops a calm rock and leaves glow behind; the pull grows as the glow drains.
        float pull = (shielded ? 3.0f : hungry ? 2.2f : 1.0f) / (1 + dist / 5);
        force = Plus(force, Scaled(dir, -pull));
        break;
      }
      case Look::Projectile: {
        if (shielded) break;
        if (closing <= 0 && dist > 1.2f) break;  // going away: our own shots, spent ones
        float dodged = 0;
        force = Plus(force, Dodge(away, Minus(s.vel, myVel_), 2.0f, 1.2f, 6, dodged, &Autopilot::room, this));
        danger_ += dodged;
        if (dodged > 0 || dist < 2.5f) nearestShot_ = std::min(nearestShot_, dist);
        if (dist < 3) force = Plus(force, Scaled(dir, Push(1.5f, dist - 0.45f, 0.1f)));
        if (dist < 3) ++nearThreats_;
        break;
      }
      case Look::Bomb: {
        float w = Push(3, dist - 0.6f, 0.2f);
        force = Plus(force, Scaled(dir, w));
        danger_ += w * 0.5f;
        nearestBomb_ = std::min(nearestBomb_, dist);
        if (dist < 2.5f) ++nearThreats_;
        break;
      }
      case Look::Marker:
        force = Plus(force, Scaled(dir, Push(1.2f, dist - 0.4f, 0.3f)));
        break;
      case Look::Charge:
        force = Plus(force, Scaled(dir, -1.0f / (1 + dist / 3)));
        break;
      case Look::ShootingStar:
        force = Plus(force, Scaled(dir, -(hungry ? 3.0f : 1.8f) / (1 + dist / 4)));
        break;
      case Look::Pickup:
        force = Plus(force, Scaled(dir, -2.0f / (1 + dist / 4)));
        break;
      default:
        break;
    }
  }

  // The edges kill: push inwards within a few units of each, and keep a little pull to the middle.
  const float reach = 4.0f, margin = 0.7f;
  if (me_.x - left_ < reach) force.x += Push(2.5f, me_.x - left_ - margin, 0.12f);
  if (right_ - me_.x < reach) force.x -= Push(2.5f, right_ - me_.x - margin, 0.12f);
  if (me_.y - bottom_ < reach) force.y += Push(2.5f, me_.y - bottom_ - margin, 0.12f);
  if (top_ - me_.y < reach) force.y -= Push(2.5f, top_ - me_.y - margin, 0.12f);
  force = Plus(force, Scaled(me_, -0.06f));
  // Chased, the star circles the arena instead of fleeing into a corner, where the field has
  // a dead end.
  if (chased > 0) {
    float fromMiddle = Length(me_);
    Vec2 around = Unit(Vec2{-me_.y, me_.x});
    float k = std::min(1.5f, chased * 2);
    force = Plus(force, Scaled(around, k));
    force = Plus(force, Scaled(me_, -k * std::min(1.0f, fromMiddle / 8) * 0.5f));
  }

  // Smoothed: the stick eases toward the field's direction instead of jumping (faster in danger).
  float strength = Length(force);
  float full = danger_ > 1 ? 0.05f : 0.35f;  // in danger, always at full speed
  Vec2 want = strength > 1e-4f ? Scaled(force, std::min(1.0f, strength / full) / strength) : Vec2{};
  float ease = danger_ > 2 ? 0.5f : 0.3f;
  steer_ = Plus(Scaled(steer_, 1 - ease), Scaled(want, ease));
  if (Length(steer_) > 1) steer_ = Unit(steer_);
  in_.stick(std::round(steer_.x * 1000) / 1000, std::round(steer_.y * 1000) / 1000);
}

void Autopilot::workPower() {
  bool armed = shown("PowerUI/PowerButton");
  bool want = false;
  if (armed && power_) {
    const PilotUse& use = power_->pilot;
    want = nearestShot_ < use.shotWithin || nearThreats_ >= use.threatsAtLeast || danger_ > use.dangerAbove ||
           (use.aim == PilotUse::Aim::Ahead && targetAhead_) ||
           (use.aim == PilotUse::Aim::Behind && targetBehind_);
    // A time bomb touching the shield ends the run: never hold the shield near one.
    if (use.fearsBombs && (nearestBomb_ < 3.0f || (shieldUp_ && nearestBomb_ < 3.5f))) want = false;
  }
  if (holding_) ++holdFrames_;
  if (want && !holding_) {
    if (in_.press("power")) holding_ = true, holdFrames_ = 0;
  } else if (holding_ && (!armed || (!want && holdFrames_ >= kMinHold) ||
                          (power_ && power_->pilot.fearsBombs && nearestBomb_ < 3.0f))) {
    in_.release("power");
    holding_ = false;
  }
}

void Autopilot::act() {
  if (finished_ || !session_.started() || !session_.rt().hasScene()) return;
  Scene& scene = session_.rt().scene();
  rescan(scene);
  look();
  if (scene.buildIndex == 0) {
    menu();
    return;
  }
  played_ = true;
  if (dialogs()) {
    if (holding_) in_.release("power"), holding_ = false;
    return;
  }
  if (!meVisible_) return;
  fly();
  workPower();
}

}  // namespace ld
