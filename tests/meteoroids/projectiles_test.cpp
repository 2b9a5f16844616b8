// Meteoroid projectiles: launch, lifetime, contacts and rebound; and the time bombs.
#include <gtest/gtest.h>

#include "fixture.h"
#include "meteoroids/BlueProjectile.h"
#include "meteoroids/CyanProjectile.h"
#include "meteoroids/OrangeProjectile.h"
#include "meteoroids/ProjectileRed.h"

namespace {

// These tests launch a single projectile by activating it, advance the harness by whole frames,
// and read back its velocity, lifetime, sounds and created objects. OneShot serves the three
// classes that rebound from a shield, Bomb the trigger-based CyanProjectile. Most contacts are
// made by calling the handler directly with a tagged object, so no test depends on two bodies
// meeting. The launch comes first in each case, since activation is what sets off the push and the
// countdown.
constexpr float kSpeed = 17500;  // one push of speed x step over a step of 0.02 s: 7 units/s

/// One inactive projectile of class P named "Shot" at the origin, rotated by `rotation`.
template <class P>
struct OneShot {
  Harness h;
  P* p = nullptr;
  Helper* helper = nullptr;
  // The lifetime argument reaches only ProjectileRed; the other two classes set theirs at launch.
  explicit OneShot(float rotation = 0, float redLifetime = 3) {
    // A constructor cannot use the ASSERT macros, which return from the function, so a failed load
    // is reported with EXPECT.
    EXPECT_TRUE(h.loadFixture([&](ld::Scene& s) {
      fixture::AddSharedState(s);
      auto& o = s.createObject("Shot");
      o.tag = "Projectile";
      o.transform().setRotation(rotation);
      auto& body = o.addComponent<ld::Rigidbody2D>();
      // Without gravity and drag the speed stays at what the pushes add up to, so the tests can
      // expect plain multiples of 7.
      body.gravityScale = 0;
      body.linearDrag = 0;
      o.addComponent<ld::CircleCollider2D>().radius = 0.15f;
      o.addComponent<ld::TrailRenderer>();
      auto& shot = o.addComponent<P>();
      shot.speed = kSpeed;
      shot.bouncevelocity = kSpeed;
      if constexpr (std::is_same_v<P, ProjectileRed>) shot.destroyTime = redLifetime;
      // One template fills all the effect slots, so a contact is judged by how many objects it
      // creates and not by which.
      auto& fizzle = fixture::PlainTemplate(s, "Fizzle", "");
      fizzle.addComponent<ld::AutoRemove>();
      shot.deflectordestroyeff = &fizzle;
      shot.destroyeffect = &fizzle;
      shot.Rippleeffect = &fizzle;
      // The classes name this slot differently, so the member that exists is picked at compile
      // time.
      if constexpr (requires { shot.destroyeffcprojectile; }) shot.destroyeffcprojectile = &fizzle;
      else shot.destroyprojectileeff = &fizzle;
      // Left inactive so that the test itself decides when the launch happens.
      o.setActive(false);
    }));
    h.frames(1);
    p = h.get<P>("Shot");
    helper = Helper::instance;
  }
  ld::GameObject& obj() { return p->gameObject(); }
  ld::Vec2 velocity() { return p->gameObject().template getComponent<ld::Rigidbody2D>()->velocity(); }
  // The object gets a tag but no collider, so it takes part in a contact only when a test passes
  // it to the handler.
  ld::GameObject& Other(const std::string& tag) {
    auto& o = h.scene().createObject("Other" + tag);
    o.tag = tag;
    return o;
  }
};

template <class P>
struct ProjectileFamily : ::testing::Test {};
using Shots = ::testing::Types<ProjectileRed, BlueProjectile, OrangeProjectile>;
TYPED_TEST_SUITE(ProjectileFamily, Shots);

TYPED_TEST(ProjectileFamily, LaunchPushesOnceAlongTheFacing) {
  OneShot<TypeParam> f(90);  // facing (-1, 0)
  f.obj().setActive(true);
  EXPECT_TRUE(f.p->OnShoot);
  // Three frames of 1/60 s make 0.05 s, enough for two physics steps of 0.02 s; a force applied at
  // each step would already show as 14.
  f.h.frames(3);
  EXPECT_NEAR(f.velocity().x, -7, 0.05);
  EXPECT_NEAR(f.velocity().y, 0, 0.05);
  f.h.frames(3);
  EXPECT_NEAR(f.velocity().x, -7, 0.05) << "one push, not a steady force";
}

TYPED_TEST(ProjectileFamily, LaunchedWhileDeadOrSlowItRestsButStillCounts) {
  for (int slow = 0; slow < 2; ++slow) {
    OneShot<TypeParam> f;
    (slow ? f.helper->IsSlowMode : f.helper->IsPlayerDead) = true;
    f.obj().setActive(true);
    // Read before any frame runs, so the comparison below shows that the countdown goes on while
    // the shot stands still.
    const float life = f.p->lifetime();
    f.h.frames(6);
    EXPECT_EQ(f.velocity(), ld::Vec2{});
    EXPECT_EQ(f.obj().transform().position(), ld::Vec3{});
    EXPECT_LT(f.p->lifetime(), life);
  }
}

TYPED_TEST(ProjectileFamily, ContactsWithStarBorderAndShield) {
  // This covers only the IsPlayerDead flag: the star is deactivated by all three classes, but red
  // leaves the flag alone.
  const bool kills = !std::is_same_v<TypeParam, ProjectileRed>;
  const bool bounces = std::is_same_v<TypeParam, BlueProjectile>;
  {
    OneShot<TypeParam> f;
    f.obj().setActive(true);
    auto& star = f.Other("Player");
    // Discards earlier sounds, the launch's among them, so that only the contact is compared.
    f.h.soundsSince();
    int made = f.h.scene().objectsCreatedSinceStart();
    f.p->onCollision(star);
    EXPECT_FALSE(f.obj().activeSelf());
    EXPECT_FALSE(star.activeSelf());
    EXPECT_EQ(f.helper->IsPlayerDead, kills);
    EXPECT_EQ(f.h.soundsSince(), std::vector<std::string>{"explode"});
    EXPECT_EQ(f.h.scene().objectsCreatedSinceStart() - made, 2);
  }
  {
    OneShot<TypeParam> f;
    f.obj().setActive(true);
    // The push needs a physics step to take effect; these frames bring the shot to 7 upwards
    // before it touches the border.
    f.h.frames(3);
    auto& border = f.Other("Border");
    f.h.soundsSince();
    int made = f.h.scene().objectsCreatedSinceStart();
    f.p->onCollision(border);
    EXPECT_EQ(f.obj().activeSelf(), bounces);
    EXPECT_TRUE(f.h.soundsSince().empty());
    EXPECT_EQ(f.h.scene().objectsCreatedSinceStart(), made);
    // The first rebound gives 7 - 7 = 0 and the second 0 - 7 = -7. A rebound that mirrored the
    // current velocity would leave the second at 0.
    if (bounces) {
      f.h.frames(2);
      EXPECT_NEAR(f.velocity().y, 0, 0.05) << "the push back is added to the velocity left";
      f.p->onCollision(border);
      f.h.frames(2);
      EXPECT_NEAR(f.velocity().y, -7, 0.05) << "every rebound pushes along the same reversed line";
    }
  }
  {
    OneShot<TypeParam> f;
    f.obj().setActive(true);
    f.h.frames(3);
    auto& shield = f.Other("Deflector");
    f.h.soundsSince();
    int made = f.h.scene().objectsCreatedSinceStart();
    // All three classes survive the shield, even those that the border ends.
    f.p->onCollision(shield);
    EXPECT_TRUE(f.obj().activeSelf());
    EXPECT_EQ(f.h.soundsSince(), std::vector<std::string>{"ShieldPop"});
    EXPECT_EQ(f.h.scene().objectsCreatedSinceStart() - made, 1);
    f.h.frames(2);
    EXPECT_NEAR(f.velocity().y, 0, 0.05);
    EXPECT_FLOAT_EQ(f.obj().transform().rotation(), 0) << "the facing is not turned";
  }
}

TYPED_TEST(ProjectileFamily, DeactivationStopsTheBodyAndClearsTheTrail) {
  OneShot<TypeParam> f;
  f.obj().setActive(true);
  f.h.frames(3);
  auto* trail = f.obj().template getComponent<ld::TrailRenderer>();
  const int clears = trail->clears;
  f.obj().setActive(false);
  // If the old velocity were kept, the second push would bring it to 14 instead of 7.
  f.obj().setActive(true);  // relaunched: the new push starts from rest
  f.h.frames(3);
  EXPECT_NEAR(f.velocity().y, 7, 0.05);
  EXPECT_GT(trail->clears, clears);
}

// A lifetime of 1.5 frames goes to 0.5 and then to -0.5, which ends the shot. One frame goes to
// exactly 0, which is not below zero and is not counted down further, so the shot flies on, as it
// does when it starts at 0.
TEST(ProjectileLifetime, ExpiresOnlyBelowZero) {
  const float frame = 1.0f / 60.0f;
  struct Row {
    const char* name;
    float life;
    bool expires;
  };
  // Red keeps its scene lifetime; exactly one frame's worth ends at 0 and stops counting.
  const Row rows[] = {{"one frame", frame, false}, {"zero", 0, false}, {"two frames", 1.5f * frame, true}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    OneShot<ProjectileRed> f(0, r.life);
    f.obj().setActive(true);
    int made = f.h.scene().objectsCreatedSinceStart();
    // Two seconds, far longer than any of the lifetimes in the table.
    f.h.frames(120);
    EXPECT_EQ(f.obj().activeSelf(), !r.expires);
    EXPECT_EQ(f.p->OnShoot, !r.expires);
    EXPECT_EQ(f.h.scene().objectsCreatedSinceStart() - made, r.expires ? 1 : 0) << "the fizzle";
    if (r.expires) {
      EXPECT_EQ(f.velocity(), ld::Vec2{});
    }
  }
}

TEST(ProjectileLifetime, RedIsNotRenewedButBlueAndOrangeAre) {
  OneShot<ProjectileRed> red(0, 0.5f);
  red.obj().setActive(true);
  // Half a second is 30 frames, so the shot has expired by now and its lifetime stays below zero.
  red.h.frames(40);
  ASSERT_FALSE(red.obj().activeSelf());
  red.obj().setActive(true);
  // Five seconds is ten times the first lifetime, so a renewed countdown would have ended the
  // shot.
  red.h.frames(300);
  EXPECT_TRUE(red.obj().activeSelf()) << "a spent red lifetime never expires again";
}

template <class P>
void RenewedAtEveryLaunch(float lifetime) {
  OneShot<P> f;
  f.obj().setActive(true);
  EXPECT_FLOAT_EQ(f.p->lifetime(), lifetime);
  // 2.9 s gives 174 frames and 1.2 s gives 72. The checks sit two frames to either side, 172 and
  // 176 for blue, to leave room for rounding in the countdown.
  const int frames = static_cast<int>(lifetime * 60);
  for (int flight = 0; flight < 2; ++flight) {
    f.h.frames(frames - 2);
    EXPECT_TRUE(f.obj().activeSelf());
    f.h.frames(4);
    EXPECT_FALSE(f.obj().activeSelf());
    // Relaunching after a full expiry makes the second pass prove that the whole lifetime came
    // back.
    f.obj().setActive(true);
    EXPECT_FLOAT_EQ(f.p->lifetime(), lifetime);
  }
}

TEST(ProjectileLifetime, BlueAndOrangeAreRenewedAtEveryLaunch) {
  RenewedAtEveryLaunch<BlueProjectile>(2.9f);
  RenewedAtEveryLaunch<OrangeProjectile>(1.2f);
}

// --- time bombs ---

struct Bomb {
  Harness h;
  CyanProjectile* b = nullptr;
  Helper* helper = nullptr;
  ld::GameObject* star = nullptr;
  Bomb() {
    EXPECT_TRUE(h.loadFixture([&](ld::Scene& s) {
      fixture::AddSharedState(s);
      auto& o = s.createObject("Bomb");
      o.tag = "Projectile";
      o.addComponent<ld::Rigidbody2D>().gravityScale = 0;
      // A trigger reports its contacts through onTrigger, not through onCollision as the other
      // shots do.
      o.addComponent<ld::CircleCollider2D>().setTrigger(true);
      auto& bomb = o.addComponent<CyanProjectile>();
      auto& fizzle = fixture::PlainTemplate(s, "Fizzle", "");
      fizzle.addComponent<ld::AutoRemove>();
      bomb.destroyeffect = bomb.Rippleeffect = bomb.destroyprojectileeff = &fizzle;
      auto& st = s.createObject("Star");
      st.tag = "Player";
      // Far from the bomb at the origin, so the physics cannot bring them together during a
      // countdown.
      st.transform().setPosition({10, 0, 0});
      o.setActive(false);
    }));
    h.frames(1);
    b = h.get<CyanProjectile>("Bomb");
    helper = Helper::instance;
    star = h.object("Star");
  }
  /// Frames until the bomb is gone, at most `limit`.
  int FramesToLive(int limit) {
    b->gameObject().setActive(true);
    for (int n = 1; n <= limit; ++n) {
      h.frames(1);
      if (!b->gameObject().activeSelf()) return n;
    }
    // A bomb that outlives the limit gives -1, which lies outside the ranges the callers expect.
    return -1;
  }
};

TEST(TimeBomb, LivesAbout150FramesAndTenTimesAsManyInSlowMotion) {
  {
    Bomb f;
    EXPECT_NEAR(f.FramesToLive(400), 150, 1);
  }
  {
    Bomb f;
    // Only the fixed step changes: a tenth of 0.02 per frame makes the countdown ten times as
    // long.
    f.h.rt().setFixedDeltaTime(0.002f);
    EXPECT_NEAR(f.FramesToLive(2000), 1500, 2);
  }
  {
    Bomb f;
    f.b->gameObject().setActive(true);
    f.h.frames(1);  // its first frame runs the set-up again
    // One step of 0.02 takes this to exactly 0. Set before the first frame, it would be
    // overwritten by the set-up.
    f.b->destroyTime = 0.02f;
    // Twice the usual 150 frames, so a countdown that was still running would have ended.
    f.h.frames(300);
    EXPECT_TRUE(f.b->gameObject().activeSelf()) << "a result of exactly 0 stops the countdown";
    EXPECT_TRUE(f.b->OnShoot);
  }
}

TEST(TimeBomb, ContactsAndGhostMode) {
  struct Row {
    const char* tag;
    bool ghost;
    bool bombGone, starGone, otherGone, dead, home;
  };
  // Ghost mode turns off all three contacts. Without it, the shield costs the star as well and is
  // the only contact that asks for a scene.
  const Row rows[] = {
      {"Player", false, true, true, true, true, false},
      {"Deflector", false, true, true, true, true, true},
      {"Border", false, true, false, false, false, false},
      {"Untagged", false, false, false, false, false, false},
      {"Player", true, false, false, false, false, false},
      {"Deflector", true, false, false, false, false, false},
      {"Border", true, false, false, false, false, false},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(std::string(r.tag) + (r.ghost ? " in ghost mode" : ""));
    Bomb f;
    f.b->gameObject().setActive(true);
    f.helper->isghostmode = r.ghost;
    // In the Player rows the other object is the star itself, so starGone and otherGone must agree
    // there.
    ld::GameObject* other = f.star;
    if (std::string(r.tag) != "Player") {
      other = &f.h.scene().createObject("Other");
      other->tag = r.tag;
    }
    f.h.soundsSince();
    f.b->onTrigger(*other);
    EXPECT_EQ(f.b->gameObject().activeSelf(), !r.bombGone);
    EXPECT_EQ(f.star->activeSelf(), !r.starGone);
    EXPECT_EQ(other->activeSelf(), !r.otherGone);
    EXPECT_EQ(f.helper->IsPlayerDead, r.dead);
    EXPECT_EQ(f.h.soundsSince().size(), r.dead ? 1u : 0u);
    // Scene 0 is the one requested after a shield contact, and -1 means that no scene was
    // requested.
    EXPECT_EQ(f.h.rt().requestedScene(), r.home ? 0 : -1) << "the shield sends the run home";
  }
}

}  // namespace
