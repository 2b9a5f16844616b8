// The order of call moments in a frame, activation of pooled objects, time scale 0, routines
// and scheduled calls.
#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

#include "engine_fixture.h"
#include "platform/routine_scheduler.h"

namespace ld::test {
namespace {

using Moments = std::vector<std::string>;

void TwoRecorders(Scene& s, int) {
  auto& a = s.createObject("A");
  auto& ra = a.addComponent<Recorder>();
  ra.id = "a";
  ra.loopEveryFrame = true;
  auto& b = s.createObject("B");
  auto& rb = b.addComponent<Recorder>();
  rb.id = "b";
  rb.loopEveryFrame = true;
  b.setActive(false);  // a pooled copy waiting to be handed out
}

TEST(Frame, CallMomentsInOrderAndPooledObjectReactivated) {
  Engine e(TwoRecorders, OneStepPerFrame());
  ASSERT_TRUE(e.started);
  EXPECT_EQ(e.take(), (Moments{"a:create", "a:activate"}));

  e.frames(1);
  EXPECT_EQ(e.take(), (Moments{"a:first", "a:routine", "a:physics", "a:frame"}));
  e.frames(1);
  EXPECT_EQ(e.take(), (Moments{"a:physics", "a:frame", "a:routine"}));

  // Handed out: creation and activation run inside the call, the first frame at the next frame.
  e.obj("B").setActive(true);
  EXPECT_EQ(e.take(), (Moments{"b:create", "b:activate"}));
  e.frames(1);
  EXPECT_EQ(e.take(),
            (Moments{"b:first", "b:routine", "a:physics", "b:physics", "a:frame", "b:frame", "a:routine"}));

  // Given back: its routine stops with it.
  e.obj("B").setActive(false);
  EXPECT_EQ(e.take(), (Moments{"b:deactivate"}));
  e.frames(1);
  EXPECT_EQ(e.take(), (Moments{"a:physics", "a:frame", "a:routine"}));

  // Handed out again: activation only; creation and the first frame never repeat.
  e.obj("B").setActive(true);
  EXPECT_EQ(e.take(), (Moments{"b:activate"}));
  e.frames(1);
  EXPECT_EQ(e.take(), (Moments{"a:physics", "b:physics", "a:frame", "b:frame", "a:routine"}));
}

// On its frame hook, switches `off` off and `on` on (pooled objects given back and handed out
// by an earlier object's hook), and gives `grow` a new behaviour.
class Switcher : public Behaviour {
  LD_COMPONENT(Switcher)
 public:
  GameObject* off = nullptr;
  GameObject* on = nullptr;
  GameObject* grow = nullptr;
  void onFrame() override {
    if (off) off->setActive(false);
    if (on) on->setActive(true);
    if (grow) grow->addComponent<Recorder>();  // its hooks run inside the call, as "r"
    off = on = grow = nullptr;
  }
};

TEST(Frame, HooksSeeTheObjectsAsEarlierHooksOfTheSameFrameLeftThem) {
  Engine e(
      [](Scene& s, int) {
        s.createObject("S").addComponent<Switcher>();
        for (const char* id : {"b", "c", "d"}) s.createObject(id).addComponent<Recorder>().id = id;
      },
      OneStepPerFrame());
  e.frames(1);  // every first frame done, so "d" has started before it is given back
  e.obj("d").setActive(false);
  e.take();
  auto& sw = *e.obj("S").getComponent<Switcher>();
  sw.off = &e.obj("c");
  sw.on = &e.obj("d");
  sw.grow = &e.obj("b");
  e.frames(1);
  // "c" is skipped, "d" is back in its place in creation order, and the behaviour added to "b"
  // waits for its first frame before it gets hooks.
  EXPECT_EQ(e.take(), (Moments{"b:physics", "c:physics", "c:deactivate", "d:activate", "r:create",
                               "r:activate", "b:frame", "d:frame"}));
  e.frames(1);
  EXPECT_EQ(e.take(),
            (Moments{"r:first", "b:physics", "r:physics", "d:physics", "b:frame", "r:frame", "d:frame"}));
}

// The frame hooks a frame made, as ids in call order.
std::vector<std::string> FrameHookIds(Engine& e) {
  e.take();
  e.frames(1);
  std::vector<std::string> ids;
  for (const std::string& m : e.take())
    if (m.ends_with(":frame")) ids.push_back(m.substr(0, m.size() - 6));
  return ids;
}

TEST(Frame, APoolGivenBackAndHandedOutInAnyOrderKeepsCreationOrder) {
  // More objects than the lists keep gaps for, so that both a frame with gaps and the frame
  // after they are closed are seen.
  constexpr int kPool = 150;
  Engine e(
      [](Scene& s, int) {
        for (int i = 0; i < kPool; ++i)
          s.createObject(std::to_string(i)).addComponent<Recorder>().id = std::to_string(i);
      },
      OneStepPerFrame());
  e.frames(1);
  for (int i = 0; i < kPool; ++i)
    if (i % 3) e.obj(std::to_string(i)).setActive(false);
  std::vector<std::string> thirds;
  for (int i = 0; i < kPool; i += 3) thirds.push_back(std::to_string(i));
  EXPECT_EQ(FrameHookIds(e), thirds);  // the given-back ones left gaps
  EXPECT_EQ(FrameHookIds(e), thirds);  // and the gaps are closed now
  // Handed out again from the back: each in its place of creation order.
  std::vector<std::string> back = {"1", "2", "4", "148"};
  for (auto it = back.rbegin(); it != back.rend(); ++it) e.obj(*it).setActive(true);
  e.obj("3").setActive(false);
  std::vector<std::string> expected = {"0", "1", "2", "4", "6"};
  for (int i = 9; i < kPool; i += 3) expected.push_back(std::to_string(i));
  expected.push_back("148");  // after 147, the last of the thirds
  EXPECT_EQ(FrameHookIds(e), expected);
}

TEST(Frame, ASwitchedOffBehaviourGetsNoHooksAndStartsWhenSwitchedOn) {
  Engine e(
      [](Scene& s, int) {
        s.createObject("A").addComponent<Recorder>().id = "a";
        s.createObject("B").addComponent<Recorder>().id = "b";
      },
      OneStepPerFrame());
  Recorder& b = *e.obj("B").getComponent<Recorder>();
  b.setEnabled(false);
  e.take();
  e.frames(2);
  EXPECT_EQ(e.take(), (Moments{"a:first", "a:physics", "a:frame", "a:physics", "a:frame"}));
  b.setEnabled(true);
  e.frames(1);
  EXPECT_EQ(e.take(), (Moments{"b:first", "a:physics", "b:physics", "a:frame", "b:frame"}));
}

TEST(Frame, SceneStartPublishesEveryCreationBeforeAnyActivation) {
  Engine e([](Scene& s, int) {
    s.createObject("A").addComponent<Recorder>().id = "a";
    auto& b = s.createObject("B");
    b.addComponent<Recorder>().id = "b";
    s.createObject("C", &b).addComponent<Recorder>().id = "c";
  });
  EXPECT_EQ(e.take(),
            (Moments{"a:create", "b:create", "c:create", "a:activate", "b:activate", "c:activate"}));
}

TEST(Frame, ParentDeactivationReachesActiveChildrenOnly) {
  Engine e([](Scene& s, int) {
    auto& p = s.createObject("P");
    p.addComponent<Recorder>().id = "p";
    auto& c = s.createObject("C", &p);
    c.addComponent<Recorder>().id = "c";
    auto& off = s.createObject("Off", &p);
    off.addComponent<Recorder>().id = "off";
    off.setActive(false);
  });
  e.take();
  e.obj("P").setActive(false);
  EXPECT_EQ(e.take(), (Moments{"p:deactivate", "c:deactivate"}));
  EXPECT_FALSE(e.obj("P/C").activeInHierarchy());
  EXPECT_TRUE(e.obj("P/C").activeSelf());
  // The child switched on while its parent is off waits for the parent.
  e.obj("P/Off").setActive(true);
  EXPECT_TRUE(e.take().empty());
  e.obj("P").setActive(true);
  EXPECT_EQ(e.take(), (Moments{"p:activate", "c:activate", "off:create", "off:activate"}));
}

// Behaviours that declare their hooks in the ways game code does: privately right after the
// boilerplate, in a template base, or not at all.
class StepsPrivately : public Behaviour {
  LD_COMPONENT(StepsPrivately)
  void onPhysicsStep() override { ++steps; }

 public:
  int steps = 0;
};
template <class D>
class FramesInBase : public Behaviour {
 public:
  void onFrame() override { ++static_cast<D*>(this)->frames; }
};
class FramesThroughBase : public FramesInBase<FramesThroughBase> {
  LD_COMPONENT(FramesThroughBase)
 public:
  int frames = 0;
};
class NoHooks : public Behaviour {
  LD_COMPONENT(NoHooks)
};

TEST(Frame, EachHookReachesTheClassesThatDeclareItWhereverTheyDo) {
  Engine e(
      [](Scene& s, int) {
        auto& o = s.createObject("o");
        o.addComponent<StepsPrivately>();
        o.addComponent<NoHooks>();
        o.addComponent<FramesThroughBase>();
      },
      OneStepPerFrame());
  GameObject& o = e.obj("o");
  EXPECT_EQ(o.getComponent<StepsPrivately>()->hookMask(), unsigned(kPhysicsStepHook));
  EXPECT_EQ(o.getComponent<FramesThroughBase>()->hookMask(), unsigned(kFrameHook));
  EXPECT_EQ(o.getComponent<NoHooks>()->hookMask(), 0u);
  e.frames(3);
  EXPECT_EQ(o.getComponent<StepsPrivately>()->steps, 3);
  EXPECT_EQ(o.getComponent<FramesThroughBase>()->frames, 3);
  EXPECT_TRUE(o.getComponent<NoHooks>()->started()) << "started though it has no first-frame hook";
  o.setActive(false);
  e.frames(1);
  o.setActive(true);
  e.frames(1);
  EXPECT_EQ(o.getComponent<StepsPrivately>()->steps, 4);
  EXPECT_EQ(o.getComponent<FramesThroughBase>()->frames, 4);
}

TEST(Frame, TimeScaleZeroStopsStepsAndTimedWaitsButNotFrames) {
  Engine e(
      [](Scene& s, int) {
        auto& r = s.createObject("A").addComponent<Recorder>();
        r.tickSeconds = 0.1f;
      },
      OneStepPerFrame());
  e.frames(1);
  auto& rec = *e.obj("A").getComponent<Recorder>();
  ASSERT_EQ(rec.ticks, 1);
  e.obj("A").getComponent<Recorder>()->invoke("ping", 0.05f);
  e.take();

  e.rt->setTimeScale(0);
  uint64_t steps = e.rt->physicsStepCount();
  float t = e.rt->time();
  e.frames(30);
  auto moments = e.take();
  EXPECT_EQ(std::count(moments.begin(), moments.end(), "r:frame"), 30);
  EXPECT_EQ(std::count(moments.begin(), moments.end(), "r:physics"), 0);
  EXPECT_EQ(std::count(moments.begin(), moments.end(), "r:ping"), 0);
  EXPECT_EQ(rec.ticks, 1);
  EXPECT_EQ(e.rt->physicsStepCount(), steps);
  EXPECT_EQ(e.rt->time(), t);
  EXPECT_EQ(e.rt->deltaTime(), 0);

  e.rt->setTimeScale(1);
  e.frames(5);
  EXPECT_EQ(rec.ticks, 2);
  moments = e.take();
  EXPECT_EQ(std::count(moments.begin(), moments.end(), "r:ping"), 1);
}

TEST(Frame, FrameTimeIsClampedAndScaled) {
  RuntimeOptions windowed;
  windowed.headless = false;
  Engine e([](Scene& s, int) { s.createObject("A"); }, windowed);
  e.rt->iterate(5.0f);  // a long stall counts as a third of a second
  EXPECT_FLOAT_EQ(e.rt->unscaledDeltaTime(), 1.0f / 3.0f);
  EXPECT_EQ(e.rt->physicsStepCount(), 16u);
  e.rt->setTimeScale(0.5f);
  e.rt->iterate(0.1f);
  EXPECT_FLOAT_EQ(e.rt->deltaTime(), 0.05f);
  e.rt->iterate(-1.0f);
  EXPECT_EQ(e.rt->deltaTime(), 0);
}

TEST(Routines, WaitGameTimeAndStopOnDeactivationWhileScheduledCallsGoOn) {
  Engine e(
      [](Scene& s, int) {
        auto& r = s.createObject("A").addComponent<Recorder>();
        r.tickSeconds = 0.1f;
      },
      OneStepPerFrame());
  e.frames(1);  // t = 0.02: first tick, wakes at 0.12
  auto& rec = *e.obj("A").getComponent<Recorder>();
  EXPECT_EQ(rec.ticks, 1);
  e.frames(4);  // t = 0.10
  EXPECT_EQ(rec.ticks, 1);
  e.frames(1);  // t = 0.12
  EXPECT_EQ(rec.ticks, 2);
  EXPECT_EQ(e.rt->routines().live(), 1);

  rec.invoke("ping", 0.1f);
  e.obj("A").setActive(false);
  EXPECT_EQ(e.rt->routines().live(), 0);
  e.take();
  e.frames(20);
  EXPECT_EQ(rec.ticks, 2);
  EXPECT_EQ(e.take(), (Moments{"r:ping"}));  // nothing cancels a scheduled call

  // Reactivated, the routine stays stopped: only the first frame would start it again.
  e.obj("A").setActive(true);
  e.frames(20);
  EXPECT_EQ(rec.ticks, 2);
}

// A routine that switches its own object off from inside must finish its step safely.
class SelfStopper : public Behaviour {
  LD_COMPONENT(SelfStopper)
 public:
  int after = 0;
  void onFirstFrame() override { startCoroutine(run()); }
  Routine run() {
    co_await NextFrame();
    gameObject().setActive(false);
    ++after;  // still inside the stopped routine's step
    co_await NextFrame();
    ++after;  // never reached
  }
};

TEST(Routines, StoppingOwnObjectFromInsideIsSafe) {
  Engine e([](Scene& s, int) { s.createObject("A").addComponent<SelfStopper>(); });
  e.frames(5);
  auto* b = e.obj("A").getComponent<SelfStopper>();
  EXPECT_EQ(b->after, 1);
  EXPECT_FALSE(e.obj("A").activeSelf());
  EXPECT_EQ(e.rt->routines().live(), 0);
}

TEST(Routines, StartingOnInactiveObjectIsRefusedWithOneLine) {
  Engine e([](Scene& s, int) { s.createObject("A").addComponent<Recorder>(); });
  auto& a = e.obj("A");
  a.setActive(false);
  std::size_t before = e.rt->logLines().size();
  a.getComponent<Recorder>()->startCoroutine(a.getComponent<Recorder>()->everyFrame());
  EXPECT_EQ(e.rt->logLines().size(), before + 1);
  EXPECT_EQ(e.rt->routines().live(), 0);
}

TEST(ScheduledCalls, UnknownHandlerLogsAndDestroyedOrRemovedTargetIsDropped) {
  Engine e([](Scene& s, int) {
    s.createObject("A").addComponent<Recorder>();
    s.createObject("B").addComponent<Recorder>().id = "b";
  });
  e.obj("A").getComponent<Recorder>()->invoke("nosuch", 0);
  e.obj("B").getComponent<Recorder>()->invoke("ping", 0.5f);
  e.scene().Destroy(&e.obj("B"));
  auto& removed = e.obj("A").addComponent<Recorder>();
  removed.id = "removed";
  removed.invoke("ping", 0);
  e.obj("A").removeComponent(removed);
  e.frames(60);
  auto& log = e.rt->logLines();
  EXPECT_EQ(std::count_if(log.begin(), log.end(),
                          [](std::string_view l) { return l.find("nosuch") != std::string::npos; }),
            1);
  auto m = e.take();
  EXPECT_EQ(std::count(m.begin(), m.end(), "b:ping"), 0);
  EXPECT_EQ(std::count(m.begin(), m.end(), "b:destroy"), 1);
  EXPECT_EQ(std::count(m.begin(), m.end(), "removed:ping"), 0);
  EXPECT_EQ(std::count(m.begin(), m.end(), "removed:frame"), 0);
}

TEST(GameThreadQueue, PostedWorkRunsAtStartOfNextFrame) {
  Engine e([](Scene& s, int) { s.createObject("A").addComponent<Recorder>(); });
  e.frames(1);
  e.take();
  std::thread([&] { e.rt->postToGameThread([] { Events().push_back("posted"); }); }).join();
  EXPECT_TRUE(e.take().empty());
  e.frames(1);
  auto m = e.take();
  ASSERT_FALSE(m.empty());
  EXPECT_EQ(m.front(), "posted");
}

}  // namespace
}  // namespace ld::test
