// Lookups, copies with their references, effect recycling, deferred removal and scene changes.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine_fixture.h"
#include "platform/physics_internal.h"
#include "platform/render.h"

namespace ld::test {
namespace {

using Moments = std::vector<std::string>;

// A plain record with no Behaviour base. Its own describe() lets Holder list a whole vector of
// these through records(), so an object pointer nested inside a struct gets tested as well.
struct Target {
  GameObject* object = nullptr;
  int weight = 0;
  void describe(FieldList& f) {
    f.add("object", object);
    f.add("weight", weight);
  }
};

// Holds every kind of reference a copy must carry over.
class Holder : public Behaviour {
  LD_COMPONENT(Holder)
 public:
  GameObject* muzzle = nullptr;
  GameObject* world = nullptr;
  std::vector<GameObject*> list;
  Recorder* gunRecorder = nullptr;
  std::vector<Target> targets;
  // Each kind of field goes through its own call: add() for object pointers and the list of them,
  // ref() for a pointer to a component, records() for structs that have a describe() of their own.
  void describe(FieldList& f) override {
    f.add("muzzle", muzzle);
    f.add("world", world);
    f.add("list", list);
    f.ref("gunRecorder", gunRecorder);
    f.records("targets", targets);
  }
};

// Builds a live World object and a Ship template with a Gun child. The Holder on the ship mixes
// references into the template tree (gun), out of it (world) and null, because a copy has to treat
// these differently: the first must move to the copy, the others must stay as they are.
void ShipTemplate(Scene& s, int) {
  auto& world = s.createObject("World");
  world.tag = "Arena";
  auto& ship = s.createTemplate("Ship");
  ship.tag = "Enemy";
  auto& gun = s.createTemplate("Gun", &ship);
  gun.transform().setLocalPosition({0, 1, 0});
  gun.addComponent<Recorder>().id = "gun";
  // Added after the gun and its Recorder exist, since the fields below take pointers to both.
  auto& h = ship.addComponent<Holder>();
  h.muzzle = &gun;
  h.world = &world;
  h.list = {&gun, &world, nullptr};
  h.gunRecorder = gun.getComponent<Recorder>();
  h.targets = {{&gun, 1}, {&world, 2}};
}

TEST(SceneInstantiate, CopiesTreeAndPointsInnerReferencesIntoTheCopy) {
  Engine e(ShipTemplate);
  GameObject* tmpl = e.scene().find("templates/Ship");
  ASSERT_NE(tmpl, nullptr);
  ASSERT_EQ(e.scene().find("templates/Ship/Gun"), tmpl->children()[0]);
  // Drops the moments recorded so far, so that the next take() shows only what instantiate()
  // causes.
  e.take();

  // The gun sits at local (0, 1). Turned by 90 degrees counter-clockwise that offset becomes (-1,
  // 0), so from a ship at (3, 4) the gun ends up at (2, 4).
  GameObject* copy = e.scene().instantiate(tmpl, {3, 4, 0}, 90);
  ASSERT_NE(copy, nullptr);
  EXPECT_FALSE(copy->isTemplate());
  EXPECT_EQ(copy->tag, "Enemy");
  EXPECT_EQ(e.take(), (Moments{"gun:create", "gun:activate"}));  // inside instantiate
  GameObject* gun = copy->find("Gun");
  ASSERT_NE(gun, nullptr);
  EXPECT_NE(gun, tmpl->children()[0]);
  // The child moves with the copy: one unit up, turned a quarter to the left.
  EXPECT_NEAR(gun->transform().position().x, 2, 1e-5);
  EXPECT_NEAR(gun->transform().position().y, 4, 1e-5);

  auto* h = copy->getComponent<Holder>();
  EXPECT_EQ(h->muzzle, gun);
  EXPECT_EQ(h->world, &e.obj("World"));
  // The list keeps its length and order, null entry included; only the gun entry changes to the
  // copy's own child.
  EXPECT_EQ(h->list, (std::vector<GameObject*>{gun, &e.obj("World"), nullptr}));
  EXPECT_EQ(h->gunRecorder, gun->getComponent<Recorder>());
  ASSERT_EQ(h->targets.size(), 2u);
  EXPECT_EQ(h->targets[0].object, gun);
  EXPECT_EQ(h->targets[1].object, &e.obj("World"));
  // The template keeps its own references.
  auto* th = tmpl->getComponent<Holder>();
  EXPECT_EQ(th->muzzle, tmpl->children()[0]);

  // Copies join the scene's creation order and its lookups.
  auto& objs = e.scene().objects();
  // A parent comes before its child in the object list, so the ship is second to last and its gun
  // is last.
  EXPECT_EQ(objs[objs.size() - 2], copy);
  EXPECT_EQ(objs.back(), gun);
  // The template carries the tag "Enemy" too, yet the tag lookup returns the copy.
  EXPECT_EQ(e.scene().findWithTag("Enemy"), copy);
  // Counts the ship and its gun. World was made while the scene was being built and is not
  // included.
  EXPECT_EQ(e.scene().objectsCreatedSinceStart(), 2);
}

TEST(Transform, WorldValuesRoundTripThroughATurnedScaledParent) {
  Scene s;
  auto& parent = s.createObject("P");
  parent.transform().setPosition({1, 2, 0});
  parent.transform().setRotation(90);
  parent.transform().setLocalScale({2, 2, 1});
  auto& child = s.createObject("C", &parent);
  // Setting a world position has to undo the parent's transform. The offset from the parent is (1,
  // 4) - (1, 2) = (0, 2); turned back by 90 degrees it is (2, 0), and divided by the scale of 2 it
  // gives the local position (1, 0).
  child.transform().setPosition({1, 4, 0.5f});
  EXPECT_NEAR(child.transform().localPosition().x, 1, 1e-5);
  EXPECT_NEAR(child.transform().localPosition().y, 0, 1e-5);
  const Vec3 world = child.transform().position();
  EXPECT_NEAR(world.x, 1, 1e-5);
  EXPECT_NEAR(world.y, 4, 1e-5);
  EXPECT_NEAR(world.z, 0.5f, 1e-5);
  child.transform().setRotation(45);
  // The local angle is the world angle less the parent's: 45 - 90 = -45.
  EXPECT_NEAR(child.transform().localRotation(), -45, 1e-5);
  EXPECT_EQ(child.transform().lossyScale(), (Vec3{2, 2, 1}));

  // Right, down and a diagonal. The last is not of unit length, so setUp() has to take the
  // direction alone, and up() is compared with the normalized vector.
  for (Vec2 dir : {Vec2{1, 0}, Vec2{0, -1}, Vec2{-3, 3}}) {
    child.transform().setUp(dir);
    EXPECT_NEAR(child.transform().up().x, dir.normalized().x, 1e-5);
    EXPECT_NEAR(child.transform().up().y, dir.normalized().y, 1e-5);
  }
  float before = child.transform().rotation();
  child.transform().setUp({0, 0});  // no direction: unchanged
  EXPECT_EQ(child.transform().rotation(), before);
  // Moving the parent marks the child for its body too.
  auto& fresh = s.createObject("D", &parent);
  // The new child must start unmarked, otherwise the check after the parent's move would prove
  // nothing.
  ASSERT_FALSE(PhysicsAccess::movedByCode(fresh.transform()));
  parent.transform().setPosition({0, 0, 0});
  EXPECT_TRUE(PhysicsAccess::movedByCode(fresh.transform()));
}

TEST(Lookups, TagsCountActiveObjectsInCreationOrderAndReuseStorage) {
  Engine e([](Scene& s, int) {
    for (const char* n : {"A", "B", "C"}) s.createObject(n).tag = "Enemy";
    s.createObject("D").tag = "Other";
    s.createTemplate("T").tag = "Enemy";
  });
  e.obj("B").setActive(false);
  std::vector<GameObject*> out;
  // With room for 16 pointers and only two matches, the vector has no reason to grow. An unchanged
  // data() pointer then shows that the lookup fills the caller's storage instead of swapping in a
  // new vector.
  out.reserve(16);
  auto* storage = out.data();
  e.scene().findAllWithTag("Enemy", out);
  EXPECT_EQ(out, (std::vector<GameObject*>{&e.obj("A"), &e.obj("C")}));
  EXPECT_EQ(out.data(), storage);
  EXPECT_EQ(e.scene().findWithTag("Other"), &e.obj("D"));
  EXPECT_EQ(e.scene().findWithTag("enemy"), nullptr);  // exact comparison
  // A path whose first part exists but whose last part does not gives null, not the object reached
  // so far.
  EXPECT_EQ(e.scene().find("A/missing"), nullptr);
  EXPECT_EQ(e.scene().find(""), nullptr);
  // Templates are left out of tag lookups but can still be reached by path, under "templates/".
  EXPECT_EQ(e.scene().find("templates/T")->tag, "Enemy");
}

// Looks "Enemy" objects up from its creation and activation hooks.
class EnemyCounter : public Behaviour {
  LD_COMPONENT(EnemyCounter)
 public:
  std::vector<std::size_t> seen;  // one count per hook
  void onCreate() override { count(); }
  void onActivate() override { count(); }

 private:
  void count() {
    std::vector<GameObject*> out;
    gameObject().scene()->findAllWithTag("Enemy", out);
    seen.push_back(out.size());
    // Cross-checks the single lookup against the list. If it finds nothing, an extra 0 lands in
    // seen, so the expected {3, 3} also proves that findWithTag() found an enemy in both hooks.
    if (!gameObject().scene()->findWithTag("Enemy")) seen.push_back(0);
  }
};

TEST(Lookups, TagsSeeObjectsActivatedInTheSameCallAndKeepCreationOrder) {
  Engine e([](Scene& s, int) {
    s.createObject("A").tag = "Enemy";
    auto& squad = s.createObject("squad");
    squad.addComponent<EnemyCounter>();
    s.createObject("B", &squad).tag = "Enemy";  // active with its parent, live only after it
    s.createObject("C").tag = "Enemy";
  });
  auto* counter = e.obj("squad").getComponent<EnemyCounter>();
  // A, B and C are counted once from onCreate() and once from onActivate(), although B and C come
  // after the squad in creation order.
  EXPECT_EQ(counter->seen, (std::vector<std::size_t>{3, 3})) << "at scene start, nothing live yet";
  e.obj("squad").setActive(false);
  e.obj("A").setActive(false);
  e.obj("squad").setActive(true);
  // A is still off here, so the two are B and C. B must already count while its parent's
  // activation hook is running.
  EXPECT_EQ(counter->seen.back(), 2u) << "the child comes back with its parent";
  e.obj("A").setActive(true);
  std::vector<GameObject*> out;
  e.scene().findAllWithTag("Enemy", out);
  // A was switched on last but is listed first: the order follows creation, not activation.
  EXPECT_EQ(out, (std::vector<GameObject*>{&e.obj("A"), &e.obj("squad/B"), &e.obj("C")}));
  e.scene().Destroy(&e.obj("A"));
  e.frames(1);
  // The vector still holds three entries from the lookup above. Two expected entries mean that the
  // call replaces the contents and does not append.
  e.scene().findAllWithTag("Enemy", out);
  EXPECT_EQ(out, (std::vector<GameObject*>{&e.obj("squad/B"), &e.obj("C")}));
}

// Has the signature of a scene builder, so it can be handed to Engine directly or called from
// within another builder, as the ready-copies test does.
void BurstTemplate(Scene& s, int) {
  auto& burst = s.createTemplate("Burst");
  burst.addComponent<AutoRemove>().lifetime = 0.1f;
  burst.addComponent<ParticleSystem>();
  burst.addComponent<Recorder>().id = "fx";
}

TEST(Effects, ExpiredCopiesAreParkedAndReusedSoSteadyPlayCreatesNothing) {
  Engine e(BurstTemplate, OneStepPerFrame());
  GameObject* tmpl = e.scene().find("templates/Burst");
  std::vector<GameObject*> first;
  for (int i = 0; i < 3; ++i) first.push_back(e.scene().instantiate(tmpl, {float(i), 0, 0}, 0));
  const int created = e.scene().objectsCreatedSinceStart();
  EXPECT_EQ(created, 3);
  // Each frame advances game time by 0.02 s, so five frames reach the lifetime of 0.1 s exactly.
  e.frames(5);  // 0.1 s of game time: all three are over
  for (auto* o : first) EXPECT_FALSE(o->activeSelf());

  for (int round = 0; round < 10; ++round) {
    std::vector<GameObject*> again;
    // Position and angle differ from those of the first handing out, so a copy reused with its old
    // transform would be noticed.
    for (int i = 0; i < 3; ++i) again.push_back(e.scene().instantiate(tmpl, {5, float(round), 0}, 30));
    for (auto* o : again) {
      EXPECT_NE(std::find(first.begin(), first.end(), o), first.end());
      EXPECT_TRUE(o->activeInHierarchy());
      EXPECT_EQ(o->transform().position(), (Vec3{5, float(round), 0}));
      EXPECT_FLOAT_EQ(o->transform().rotation(), 30);
      // The age must go back to 0 on reuse; a copy that kept its old age would already be past its
      // lifetime.
      EXPECT_EQ(o->getComponent<AutoRemove>()->age, 0);
    }
    e.frames(5);
  }
  EXPECT_EQ(e.scene().objectsCreatedSinceStart(), created);
  // Every handing out replays the burst; creation ran once per copy.
  EXPECT_EQ(first[0]->getComponent<ParticleSystem>()->plays, 11);
  auto m = e.take();
  EXPECT_EQ(std::count(m.begin(), m.end(), "fx:create"), 3);
  // Three copies, each activated 11 times, while onCreate() ran only 3 times in all.
  EXPECT_EQ(std::count(m.begin(), m.end(), "fx:activate"), 33);
}

// The effects list keeps each copy's AutoRemove: one removed in play must stop ageing its copy,
// which then stays as any object without an AutoRemove does.
TEST(Effects, ACopyWhoseAutoRemoveIsRemovedInPlayIsNoLongerAged) {
  Engine e(BurstTemplate, OneStepPerFrame());
  GameObject* tmpl = e.scene().find("templates/Burst");
  GameObject* kept = e.scene().instantiate(tmpl, {}, 0);
  GameObject* aged = e.scene().instantiate(tmpl, {}, 0);
  e.frames(1);
  // Done while the copy is still active and only 0.02 s old, so its lifetime cannot have run out
  // before the component goes.
  kept->removeComponent(*kept->getComponent<AutoRemove>());
  e.frames(10);  // twice the lifetime
  EXPECT_TRUE(kept->activeSelf());
  EXPECT_FALSE(aged->activeSelf());
}

// Effect copies made ready when the scene starts stay out of it until handed out, and then join
// it as a copy made at that moment would: at the end of the object list, in order, their inner
// references on themselves; past the ready ones, copies are simply made.
TEST(Effects, ReadyCopiesJoinTheSceneAsFreshCopiesWould) {
  Engine e([](Scene& s, int i) {
    BurstTemplate(s, i);
    GameObject& burst = *s.find("templates/Burst");
    auto& spark = s.createTemplate("Spark", &burst);
    // A reference to the burst's own child, used to check that copies made ahead of time also
    // point at their own spark and not at the template's.
    burst.addComponent<Holder>().muzzle = &spark;
  });
  GameObject* tmpl = e.scene().find("templates/Burst");
  const std::size_t before = e.scene().objects().size();
  for (GameObject* o : e.scene().objects()) EXPECT_NE(o->name, "Burst") << "a ready copy is not in the scene";
  std::vector<GameObject*> copies;
  for (int i = 0; i < 12; ++i) copies.push_back(e.scene().instantiate(tmpl, {float(i), 0, 0}, 0));
  const auto& objects = e.scene().objects();
  // Twelve copies of two objects each, the burst and its spark, add 24 entries.
  ASSERT_EQ(objects.size(), before + 24);
  for (std::size_t i = 0; i < copies.size(); ++i) {
    GameObject* copy = copies[i];
    // Copy i takes the places before + 2i and before + 2i + 1, so copy 3 and its spark are at
    // before + 6 and before + 7.
    EXPECT_EQ(objects[before + 2 * i], copy);
    ASSERT_EQ(copy->children().size(), 1u);
    EXPECT_EQ(objects[before + 2 * i + 1], copy->children()[0]);
    EXPECT_EQ(copy->getComponent<Holder>()->muzzle, copy->children()[0]);
    EXPECT_EQ(copy->path(), "Burst");
    EXPECT_TRUE(copy->activeInHierarchy());
    EXPECT_EQ(copy->transform().position(), (Vec3{float(i), 0, 0}));
  }
  // Copies made ready in advance count from the moment they are handed out, just like those made
  // on the spot.
  EXPECT_EQ(e.scene().objectsCreatedSinceStart(), 24);
  auto m = e.take();
  EXPECT_EQ(std::count(m.begin(), m.end(), "fx:create"), 12);
}

TEST(Effects, LifetimeCountsOnlyWhileActive) {
  Engine e(BurstTemplate, OneStepPerFrame());
  GameObject* fx = e.scene().instantiate(e.scene().find("templates/Burst"), {}, 0);
  e.frames(2);
  fx->setActive(false);
  e.frames(20);
  fx->setActive(true);
  // Active time is now 0.04 + 0.04 = 0.08 s, just short of the lifetime of 0.1 s. The 20 frames
  // spent switched off add nothing, and one more active frame ends the effect.
  e.frames(2);
  EXPECT_TRUE(fx->activeSelf());
  e.frames(1);
  EXPECT_FALSE(fx->activeSelf());
}

class Killer : public Behaviour {
  LD_COMPONENT(Killer)
 public:
  bool seenAfterDestroy = false;
  void onFrame() override {
    GameObject* victim = gameObject().scene()->find("Victim");
    if (!victim) return;
    gameObject().scene()->Destroy(victim);
    gameObject().scene()->Destroy(victim);  // twice is harmless
    // The object can still be found after Destroy(), since removal waits for the end of the frame.
    // Code that runs later in the same frame may therefore still meet it.
    seenAfterDestroy = gameObject().scene()->find("Victim") == victim;
  }
};

TEST(Destroy, TakesEffectAtEndOfFrame) {
  Engine e([](Scene& s, int) {
    s.createObject("K").addComponent<Killer>();
    auto& v = s.createObject("Victim");
    v.addComponent<Recorder>().id = "v";
    s.createObject("Child", &v).addComponent<Recorder>().id = "vc";
  });
  e.take();
  e.frames(1);
  EXPECT_TRUE(e.obj("K").getComponent<Killer>()->seenAfterDestroy);
  EXPECT_EQ(e.scene().find("Victim"), nullptr);
  // Only the killer is left; destroying the victim takes its child along.
  EXPECT_EQ(e.scene().objects().size(), 1u);
  auto m = e.take();
  // Only the tail is compared, because the frame's ordinary hook calls are recorded before it.
  // Both objects are deactivated before either is destroyed, parent first each time.
  EXPECT_EQ(std::vector<std::string>(m.end() - 4, m.end()),
            (Moments{"v:deactivate", "vc:deactivate", "v:destroy", "vc:destroy"}));
}

TEST(SceneChange, LoadAtEndOfFrameAsyncOneFrameLaterRefusedKeepsOld) {
  Engine e([](Scene& s, int index) {
    // The index goes into both the object's name and the recorder's id, so lookups and recorded
    // moments tell which scene they belong to.
    s.createObject("Scene" + std::to_string(index)).addComponent<Recorder>().id = std::to_string(index);
  });
  e.take();
  // A value other than the default of 1, so that a reset by the scene change would show.
  e.rt->setTimeScale(0.5f);
  e.rt->loadScene(0);
  EXPECT_EQ(e.rt->requestedScene(), 0);
  // loadScene() only notes the request; the running scene stays in place until the frame ends.
  EXPECT_EQ(e.rt->scene().buildIndex, 1);
  e.frames(1);
  EXPECT_EQ(e.rt->scene().buildIndex, 0);
  EXPECT_NE(e.scene().find("Scene0"), nullptr);
  EXPECT_EQ(e.rt->timeScale(), 0.5f);  // carried over
  auto m = e.take();
  EXPECT_NE(std::find(m.begin(), m.end(), "1:destroy"), m.end());

  // Asked for during a frame, the deferred load replaces the scene at the end of the next.
  DeferredLoad* load = nullptr;
  // Posted work runs at the start of the next frame, which puts the request inside a frame. The
  // pointer is set only once that frame has run.
  e.rt->postToGameThread([&] { load = &e.rt->loadSceneDeferred(1); });
  e.frames(1);
  ASSERT_NE(load, nullptr);
  EXPECT_FALSE(load->isDone);
  EXPECT_EQ(e.rt->scene().buildIndex, 0);
  e.frames(1);
  // The load record is read after the scene that was current at the request has been replaced, so
  // it must outlive that scene.
  EXPECT_TRUE(load->isDone);
  EXPECT_EQ(e.rt->scene().buildIndex, 1);

  // The refusal comes at the end of the frame. Scene 1 keeps its index and its objects, and the
  // reason can be read from sceneError().
  e.rt->loadScene(-5);  // the factory refuses it
  e.frames(1);
  EXPECT_EQ(e.rt->scene().buildIndex, 1);
  EXPECT_NE(e.scene().find("Scene1"), nullptr);
  EXPECT_EQ(e.rt->sceneError(), "no scene -5");
  e.frames(2);  // and the game goes on
  EXPECT_EQ(e.rt->scene().buildIndex, 1);
}

}  // namespace
}  // namespace ld::test
