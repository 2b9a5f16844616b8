// The frame as a whole: camera, backdrop, world order, trails and particle bursts.
#include "platform/sdl/scene_painter.h"

#include <algorithm>
#include <cmath>

#include "platform/object.h"
#include "platform/physics.h"
#include "platform/render.h"
#include "platform/runtime.h"
#include "platform/scene.h"
#include "platform/sdl/look_registry.h"
#include "platform/sdl/looks.h"

namespace ld::sdl {
namespace {

constexpr float kTau = 6.2831853f;
constexpr size_t kMaxParticles = 6000;
constexpr size_t kMaxTrailPoints = 96;
// A body that moved further than this between two steps was placed, not moved: no blending.
constexpr float kTeleport = 2.0f;

Color Lerp(Color a, Color b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

}  // namespace

ScenePainter::ScenePainter(Canvas& canvas, TextCache& text) : cv_(canvas), text_(text), backdrop_(canvas) {
  particles_.reserve(kMaxParticles);
  flashes_.reserve(kMaxParticles / 2);
  rings_.reserve(kMaxParticles / 2);
  world_.reserve(512);
  hits_.reserve(64);
}

void ScenePainter::setKnob(const Joystick* j, Vec2 offset) {
  if (offset == Vec2{}) knobs_.erase(j);
  else knobs_[j] = offset;
}

void ScenePainter::resetForScene(Scene* s) {
  scene_ = s;
  visuals_.clear();
  particles_.clear();
  flashAge_ = flash_.seconds;
  hits_.clear();
  knobs_.clear();
  hovered_ = nullptr;
  text_.clear();
  camObj_ = nullptr;
  camStep_ = ~0ull;
}

void ScenePainter::tween(const Animator& a, float& scale, float& alpha) const {
  const std::string& kind = a.tween;
  float t = a.sinceTrigger;
  if (kind == "pulse") {
    for (const auto& f : PulseFlags())
      if (a.getBool(f)) {
        float w = 0.5f + 0.5f * std::cos(clock_ * kTau * 1.6f);
        alpha *= 0.35f + 0.65f * w;
        scale *= 1.0f + 0.06f * w;
        break;
      }
  } else if (kind == "banner") {
    if (t > 1.5f) {
      alpha = 0;
    } else if (t < 0.25f) {
      float k = t / 0.25f;
      scale *= 0.6f + 0.48f * k;
      alpha *= k;
    } else if (t < 0.35f) {
      scale *= 1.08f - 0.08f * (t - 0.25f) / 0.1f;
    } else if (t > 1.15f) {
      float k = (t - 1.15f) / 0.35f;
      scale *= 1.0f + 0.12f * k;
      alpha *= 1.0f - k;
    }
  } else if (kind == "clock") {
    if (t < 0.6f) {
      float k = 1.0f - t / 0.6f;
      scale *= 1.0f + 0.5f * k * k;
    }
  } else if (kind == "pop") {
    if (t < 0.25f) scale *= 1.0f + 0.3f * std::sin(3.14159f * t / 0.25f);
  }
}

Placement ScenePainter::place(GameObject& o, float physicsAlpha) const {
  Placement pl;
  const Transform& tf = o.transform();
  pl.pos = tf.position().xy();
  pl.rot = tf.rotation();
  Vec3 s = tf.lossyScale();
  pl.scale = {s.x, s.y};
  // Bodies are drawn between their last two steps; their children move with them.
  for (GameObject* g = &o; g; g = g->parent()) {
    auto* rb = g->getComponent<Rigidbody2D>();
    if (!rb || !rb->stepHistory().valid) continue;
    const Rigidbody2D::StepHistory& h = rb->stepHistory();
    if (Distance(h.prevPos, h.currPos) < kTeleport) {
      float back = 1.0f - Clamp(physicsAlpha, 0, 1);
      pl.pos += (h.prevPos - h.currPos) * back;
      if (g == &o) pl.rot += DeltaAngle(h.currRot, h.prevRot) * back;
    }
    break;
  }
  for (GameObject* g = &o; g; g = g->parent())
    if (auto* a = g->getComponent<Animator>()) tween(*a, pl.tweenScale, pl.alpha);
  return pl;
}

void ScenePainter::updateCamera(Runtime& rt) {
  Scene& sc = rt.scene();
  Camera* cam = nullptr;
  for (GameObject* o : sc.objects())
    if (o->activeInHierarchy())
      if (auto* c = o->getComponent<Camera>(); c && c->enabled()) {
        cam = c;
        break;
      }
  GameObject* obj = cam ? &cam->gameObject() : nullptr;
  Vec2 now = obj ? obj->transform().position().xy() : Vec2{};
  camSize_ = cam && cam->size > 0.01f ? cam->size : 6.0f;
  uint64_t step = rt.physicsStepCount();
  if (obj != camObj_ || Distance(now, camCurr_) > kTeleport * 2) {
    camObj_ = obj;
    camPrev_ = camCurr_ = now;
  } else if (step != camStep_) {
    // After several steps in one frame, the place one step back lies on the way there.
    uint64_t n = step > camStep_ ? step - camStep_ : 1;
    camPrev_ = n > 1 ? camCurr_ + (now - camCurr_) * (float(n - 1) / float(n)) : camCurr_;
    camCurr_ = now;
  } else if (!(now == camCurr_)) {
    // Moved by frame code rather than physics: follow it exactly.
    camPrev_ = camCurr_ = now;
  }
  camStep_ = step;
  float a = Clamp(rt.physicsAlpha(), 0, 1);
  camPos_ = camPrev_ + (camCurr_ - camPrev_) * a;

  // Shake: a short decaying jitter after any "shake" trigger, strong enough that a pop is felt
  // in the hand, over before the next pop is likely.
  constexpr float kShakeSeconds = 0.32f, kShakeReach = 0.42f;
  for (GameObject* o : sc.objects()) {
    if (!o->activeInHierarchy()) continue;
    auto* an = o->getComponent<Animator>();
    if (!an || an->tween != "shake" || an->sinceTrigger >= kShakeSeconds) continue;
    float k = 1.0f - an->sinceTrigger / kShakeSeconds;
    float amp = kShakeReach * k * k;
    camPos_ += Vec2{std::sin(clock_ * 91.0f) * amp, std::cos(clock_ * 77.0f) * amp};
  }
  // The camera shows the design screen's height; a wider or taller window shows more around it.
  ppu_ = kLogicalHeight * 0.5f / camSize_;
}

void ScenePainter::burst(Vec2 at, const ParticleSystem& ps, Color tint) {
  int n = std::clamp(ps.count, 0, 400);
  // A thin ring races out ahead of the sparks and fades: it makes a burst read as a pop.
  if (n > 0 && particles_.size() < kMaxParticles) {
    float reach = std::max(0.3f, ps.speed * std::max(0.05f, ps.lifetime) * 0.7f);
    particles_.push_back({at,
                          {},
                          0,
                          std::max(0.15f, ps.lifetime * 0.6f),
                          reach,
                          tint,
                          Hash01(bursts_ * 2654435761u + 1u),
                          true});
    // A hit, a deflection or a pop is felt as a flash before the sparks fly.
    if (particles_.size() < kMaxParticles)
      particles_.push_back(
          {at, {}, 0, 0.12f, reach * 0.7f, tint, float(++bursts_ % (1u << 24)), false, true});
  }
  // A hit on the star, a deflection or a kill is seen at the edge of the eye, not only where it
  // happened; a fainter flash does not cut a stronger one short.
  if (const ScreenFlash* sf = FindScreenFlash(ps.gameObject().name)) {
    float left = flash_.strength * std::max(0.0f, 1.0f - flashAge_ / std::max(0.01f, flash_.seconds));
    if (sf->strength >= left) {
      flash_ = *sf;
      flashCol_ = sf->color.a > 0 ? sf->color : tint;
      flashAge_ = 0;
    }
  }
  for (int i = 0; i < n && particles_.size() < kMaxParticles; ++i) {
    rng_ = rng_ * 1664525u + 1013904223u;
    float a = Hash01(rng_) * kTau;
    float sp = ps.speed * (0.25f + 0.75f * Hash01(rng_ ^ 0xA5A5u));
    float life = std::max(0.05f, ps.lifetime * (0.55f + 0.45f * Hash01(rng_ ^ 0x5A5Au)));
    float size = ps.size * (0.6f + 0.8f * Hash01(rng_ ^ 0x3C3Cu));
    particles_.push_back(
        {at, {std::cos(a) * sp, std::sin(a) * sp}, 0, life, size, tint, Hash01(rng_ ^ 0x6B6Bu)});
  }
}

void ScenePainter::animate(Runtime& rt, float dt) {
  if (!rt.hasScene()) return;
  if (&rt.scene() != scene_) resetForScene(&rt.scene());
  ++frame_;
  dt = Clamp(dt, 0, 0.25f);
  clock_ += dt;
  flashAge_ += dt;
  float alpha = rt.physicsAlpha();
  for (GameObject* o : rt.scene().objects()) {
    if (!o->activeInHierarchy()) continue;
    auto* tr = o->getComponent<TrailRenderer>();
    auto* ps = o->getComponent<ParticleSystem>();
    if (!tr && !ps) continue;
    Visual& v = visuals_[o];
    bool appeared = v.lastSeen + 1 != frame_;
    v.lastSeen = frame_;
    Placement pl = place(*o, alpha);
    if (tr) {
      if (appeared || tr->clearRequested) v.trail.clear();
      tr->clearRequested = false;
      float life = std::max(0.01f, tr->time);
      for (auto& p : v.trail) p.age += dt;
      auto old =
          std::find_if(v.trail.begin(), v.trail.end(), [&](const TrailPoint& p) { return p.age < life; });
      v.trail.erase(v.trail.begin(), old);
      if (tr->enabled() && (v.trail.empty() || Distance(v.trail.back().p, pl.pos) > 0.015f)) {
        // A long step (a slow frame) is filled in along the way, so the streak stays smooth.
        if (!v.trail.empty()) {
          TrailPoint last = v.trail.back();
          int extra = std::min(8, int(Distance(last.p, pl.pos) / 0.12f));
          for (int k = 1; k <= extra; ++k) {
            float t = float(k) / float(extra + 1);
            v.trail.push_back({last.p + (pl.pos - last.p) * t, last.age * (1 - t)});
          }
        }
        v.trail.push_back({pl.pos, 0});
        if (v.trail.size() > kMaxTrailPoints)
          v.trail.erase(v.trail.begin(), v.trail.begin() + long(v.trail.size() - kMaxTrailPoints));
      }
    }
    if (ps) {
      bool play =
          ps->playRequested || (!appeared && ps->plays != v.lastPlays) || (appeared && ps->playOnActivate);
      ps->playRequested = false;
      v.lastPlays = ps->plays;
      if (play && ps->enabled()) burst(pl.pos, *ps, ps->startColor);
    }
  }
  // Particles drift outward and slow down.
  float drag = std::exp(-2.5f * dt);
  for (auto& p : particles_) {
    p.p += p.v * dt;
    p.v = p.v * drag;
    p.age += dt;
  }
  std::erase_if(particles_, [](const Particle& p) { return p.age >= p.life; });
  // Objects that went away (destroyed effects) leave their state behind: forget it now and then.
  if (frame_ % 600 == 0) {
    std::erase_if(visuals_, [&](const auto& kv) { return kv.second.lastSeen + 600 < frame_; });
    text_.evict(frame_, 600);
  }
}

void ScenePainter::draw(Runtime& rt) {
  if (!rt.hasScene()) {
    drawBackdrop({0.02f, 0.02f, 0.06f, 1});
    cv_.flush();
    return;
  }
  if (&rt.scene() != scene_) resetForScene(&rt.scene());
  updateCamera(rt);
  Color bg{0.02f, 0.02f, 0.06f, 1};
  if (camObj_)
    if (auto* c = camObj_->getComponent<Camera>()) bg = c->background;
  cv_.layer(FillLayer::kBackdrop);
  drawBackdrop(bg);
  cv_.layer(FillLayer::kWorld);
  drawWorld(rt);
  cv_.layer(FillLayer::kParticles);
  drawParticles();
  cv_.layer(FillLayer::kEffects);
  drawScreenFlash();
  cv_.layer(FillLayer::kUi);
  drawUi(rt);
  cv_.flush();
}

void ScenePainter::drawBackdrop(Color bg) { backdrop_.draw(bg, camPos_, screen_, clock_); }

void ScenePainter::drawWorld(Runtime& rt) {
  world_.clear();
  const auto& objs = rt.scene().objects();
  for (size_t i = 0; i < objs.size(); ++i) {
    GameObject* o = objs[i];
    if (!o->activeInHierarchy()) continue;
    auto* sr = o->getComponent<SpriteRenderer>();
    if (!sr || !sr->enabled()) continue;
    world_.push_back({sr->sortingOrder, int(i), o, sr});
  }
  std::sort(world_.begin(), world_.end(), [](const WorldItem& a, const WorldItem& b) {
    return a.order != b.order ? a.order < b.order : a.index < b.index;
  });
  // Trails lie under everything that moves.
  float alpha = rt.physicsAlpha();
  for (GameObject* o : objs) {
    if (!o->activeInHierarchy()) continue;
    auto* tr = o->getComponent<TrailRenderer>();
    if (!tr || !tr->enabled()) continue;
    auto it = visuals_.find(o);
    if (it == visuals_.end()) continue;
    drawTrail(*tr, it->second, place(*o, alpha).alpha);
  }
  for (const auto& w : world_) drawSprite(*w.sprite, place(*w.object, alpha), w.index);
}

void ScenePainter::drawSprite(const SpriteRenderer& sr, const Placement& pl, int seed) {
  Color col = Multiply(sr.color, sr.materialColor);
  col = ApplyMaterial(col, MaterialTint(sr.material));
  col.a *= pl.alpha;
  if (col.a <= 0.002f) return;
  float rot = pl.rot * 0.0174532925f;
  LookFrame f{toScreen(pl.pos), std::cos(rot), std::sin(rot),
              std::fabs(sr.size.x * pl.scale.x) * 0.5f * ppu_ * pl.tweenScale,
              std::fabs(sr.size.y * pl.scale.y) * 0.5f * ppu_ * pl.tweenScale};
  if (f.sx < 0.3f && f.sy < 0.3f) return;
  float r = std::max(f.sx, f.sy);
  if (LookPainter paint = FindLook(sr.shape)) {
    paint(Look{cv_, sr.shape, f, col, r, Clamp(sr.materialColor.a * pl.alpha, 0, 1),
               Hash01(uint32_t(seed) * 31u + 7u) * kTau, uint32_t(seed), clock_, toScreen(camPos_), ppu_});
    return;
  }
  // "circle" and any look nobody registered: a lit disc.
  cv_.glow(f.centre, r * 1.8f, col.withAlpha(0.4f * col.a));
  cv_.normal();
  cv_.disc(f.centre, r, Lighten(col, 0.4f), col);
}

void ScenePainter::drawTrail(const TrailRenderer& tr, const Visual& v, float alpha) {
  size_t n = v.trail.size();
  if (n < 2) return;
  cv_.additive();
  float life = std::max(0.01f, tr.time);
  Color tint = MaterialTint(tr.material);
  auto colourAt = [&](float age) {
    Color c = Lerp(tr.startColor, tr.endColor, Clamp(age / life, 0, 1));
    c = ApplyMaterial(c, tint);
    c.a *= alpha;
    return c;
  };
  // One strip through all points: each point's edge is turned halfway between its two
  // segments, so neighbouring quads share their edges and nothing overlaps or gaps. A wide faint
  // pass under a narrow bright one gives the streak a soft edge.
  for (int pass = 0; pass < 2; ++pass) {
    float widen = pass == 0 ? 2.4f : 1.0f, fade = pass == 0 ? 0.35f : 1.0f;
    Vec2 prevL{}, prevR{};
    Color prevC{};
    for (size_t i = 0; i < n; ++i) {
      Vec2 here = toScreen(v.trail[i].p);
      Vec2 before = toScreen(v.trail[i > 0 ? i - 1 : i].p);
      Vec2 after = toScreen(v.trail[i + 1 < n ? i + 1 : i].p);
      Vec2 d = (after - before).normalized();
      if (d == Vec2{}) d = {1, 0};
      Vec2 nrm{-d.y, d.x};
      float age = Clamp(v.trail[i].age / life, 0, 1);
      // The newest point is the object itself: the streak narrows to nothing at its oldest end.
      float w = std::max(0.5f, tr.width * ppu_ * 0.5f * (1 - age) * widen);
      Vec2 l = here + nrm * w, r = here - nrm * w;
      Color c = colourAt(v.trail[i].age);
      c.a *= fade;
      if (i > 0) cv_.quad(prevL, l, r, prevR, prevC, c, c, prevC);
      prevL = l;
      prevR = r;
      prevC = c;
    }
  }
  cv_.normal();
}

}  // namespace ld::sdl
