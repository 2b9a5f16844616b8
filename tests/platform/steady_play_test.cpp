// Steady play allocates nothing: pooled objects handed out and given back, routines, scheduled
// calls, effects and tag lookups all reuse what the first rounds made.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <new>

#include "engine_fixture.h"
#include "platform/render.h"

namespace {
std::atomic<bool> g_counting{false};
std::atomic<long> g_allocations{0};
}  // namespace

void* operator new(std::size_t n) {
  if (g_counting.load(std::memory_order_relaxed)) g_allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace ld::test {
namespace {

// A pooled object: on each handing out it runs a short timed routine.
class Pooled : public Behaviour {
  LD_COMPONENT(Pooled)
 public:
  int pulses = 0;
  void onActivate() override { startCoroutine(pulse()); }
  Routine pulse() {
    co_await WaitSeconds(0.03f);
    ++pulses;
    co_await NextFrame();
    ++pulses;
  }
};

// Hands out a pooled object every frame, takes back the oldest, plays an effect now and then.
class Driver : public Behaviour {
  LD_COMPONENT(Driver)
 public:
  std::vector<GameObject*> pool;
  GameObject* effect = nullptr;
  std::vector<GameObject*> found;
  int frames = 0, pings = 0;
  void describe(FieldList& f) override { f.handler<&Driver::ping>("ping"); }
  void ping() { ++pings; }
  void onFrame() override {
    GameObject* give = pool[frames % pool.size()];
    GameObject* back = pool[(frames + pool.size() / 2) % pool.size()];
    give->setActive(true);
    back->setActive(false);
    if (frames % 5 == 0) gameObject().scene()->instantiate(effect, {1, 2, 0}, 0);
    invoke("ping", 0.05f);
    gameObject().scene()->findAllWithTag("Pooled", found);
    ++frames;
  }
};

TEST(SteadyPlay, AllocatesNothingOnceWarm) {
  Engine e(
      [](Scene& s, int) {
        auto& fx = s.createTemplate("Spark");
        fx.addComponent<AutoRemove>().lifetime = 0.2f;
        fx.addComponent<ParticleSystem>();
        auto& d = s.createObject("Driver").addComponent<Driver>();
        d.effect = &fx;
        for (int i = 0; i < 8; ++i) {
          char name[8];
          std::snprintf(name, sizeof name, "P%d", i);
          auto& o = s.createObject(name);
          o.tag = "Pooled";
          o.addComponent<Pooled>();
          o.setActive(false);
          d.pool.push_back(&o);
        }
        d.found.reserve(16);
      },
      OneStepPerFrame());
  e.frames(120);  // warm: pools, effect copies, routine frames and call lists reach their size
  const int created = e.scene().objectsCreatedSinceStart();
  g_allocations = 0;
  g_counting = true;
  e.frames(300);
  g_counting = false;
  EXPECT_EQ(g_allocations.load(), 0);
  EXPECT_EQ(e.scene().objectsCreatedSinceStart(), created);
  auto* d = e.obj("Driver").getComponent<Driver>();
  EXPECT_GT(d->pings, 350);
  EXPECT_GT(e.obj("P0").getComponent<Pooled>()->pulses, 0);
}

}  // namespace
}  // namespace ld::test
