// The physics engine's own profile timers read the clock only while a benchmark asks for them:
// the program's timer takes the place of the engine library's.
#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include "platform/step_timer.h"

namespace ld::test {
namespace {

// Enough falling balls that a step takes well over the clock's microsecond.
void FillWithBalls(b2World& world) {
  b2CircleShape ball;
  ball.m_radius = 0.25f;
  for (int i = 0; i < 300; ++i) {
    b2BodyDef def;
    def.type = b2_dynamicBody;
    def.position.Set(float(i % 20) * 0.4f, float(i / 20) * 0.4f);
    world.CreateBody(&def)->CreateFixture(&ball, 1);
  }
}

TEST(StepTimer, TheEnginesOwnProfileReadsNoClockUnlessABenchmarkAsks) {
  b2World world(b2Vec2(0, -10));
  FillWithBalls(world);
  for (int i = 0; i < 3; ++i) EXPECT_GT(TimedStep(world, 0.02f), 0);
  EXPECT_EQ(world.GetProfile().step, 0);
  EXPECT_EQ(world.GetProfile().solve, 0);

  SetEngineStepProfile(true);
  world.Step(0.02f, 8, 3);
  SetEngineStepProfile(false);
  EXPECT_GT(world.GetProfile().step, 0) << "turned on, the engine times its step as it always did";
}

}  // namespace
}  // namespace ld::test
