// The run summary observer (see run_summary.h).
#include "devtools/run_summary.h"

#include <cmath>
#include <cstdio>

#include "app/session.h"
#include "core/Helper.h"
#include "devtools/state_hash.h"
#include "energy/Progress.h"
#include "levels/Score.h"
#include "meteoroids/ObjectPooler.h"
#include "meteoroids/ProjectilePooler.h"
#include "platform/render.h"
#include "platform/scene.h"
#include "platform/ui.h"
#include "powerups/Powers.h"
#include "powerups/UIController.h"

namespace ld {

namespace {

/// The clock values at which levels 1 to 12 begin.
constexpr int kLevelStarts[12] = {499, 460, 420, 380, 340, 300, 260, 220, 180, 140, 100, 60};

/// Whether a death effect was copied this frame at `obj`'s position (a withdrawn meteoroid
/// leaves without one).
bool DiedWithEffect(const Scene& scene, const GameObject& obj, float frameTime) {
  Vec3 at = obj.transform().position();
  for (const GameObject* o : scene.objects()) {
    if (!o->activeInHierarchy() || o->isTemplate()) continue;
    auto* ar = o->getComponent<AutoRemove>();
    if (!ar || ar->age > frameTime + 1e-5f || !o->getComponent<ParticleSystem>()) continue;
    Vec3 p = o->transform().position();
    if (std::fabs(p.x - at.x) < 1e-4f && std::fabs(p.y - at.y) < 1e-4f) return true;
  }
  return false;
}

}  // namespace

/// Sits on the play scene so that the scene's last moment is seen before it goes.
class RunSummary::Watch : public ToolBehaviour {
  LD_COMPONENT(Watch)
 public:
  RunSummary* owner = nullptr;
  void onDestroy() override {
    if (!owner) return;
    owner->observe();
    owner->scene_ = nullptr;
    owner->watch_ = nullptr;
    owner = nullptr;
  }
};

RunSummary::RunSummary() = default;

RunSummary::~RunSummary() {
  if (watch_) watch_->owner = nullptr;
}

void RunSummary::attach(Scene& scene) {
  scene_ = &scene;
  rocks_.clear();
  bombs_.clear();
  pooled_ = 0;
  powerButton_ = nullptr;
  powerHeld_ = false;
  ripplePlays_ = 0;
  last_ = Sample{};
  bombOnShield_ = false;
  inRun_ = true;
  everStarted_ = true;
  if (!scene.objects().empty()) {
    auto watch = std::make_unique<Watch>();
    watch->owner = this;
    watch_ = watch.get();
    scene.objects().front()->attach(std::move(watch));
  }
  for (GameObject* o : scene.objects())
    if (auto* b = o->getComponent<Button>(); b && b->key == "space") powerButton_ = o;
  ui_ = scene.findObjectOfTypeIncludingInactive<UIController>();
}

void RunSummary::observe() {
  if (!scene_) return;
  Runtime& rt = Runtime::current();
  // The pools fill on their first frame (and may grow): rebuild the watch lists when they change.
  std::size_t pooled = 0;
  if (ObjectPooler* p = ObjectPooler::Instance)
    for (auto& pool : p->pools) pooled += pool.PooledObjects.size();
  if (ProjectilePooler* p = ProjectilePooler::Instance)
    for (auto& pool : p->pools) pooled += pool.PooledObjects.size();
  if (pooled != pooled_) {
    pooled_ = pooled;
    rocks_.clear();
    bombs_.clear();
    if (ObjectPooler* p = ObjectPooler::Instance)
      for (auto& pool : p->pools)
        if (int colour = PowerIndexOfPool(pool.tag); colour >= 0)
          for (GameObject* o : pool.PooledObjects) rocks_.push_back({o, colour, o->activeInHierarchy()});
    if (ProjectilePooler* p = ProjectilePooler::Instance)
      for (auto& pool : p->pools)
        if (pool.tag == PowerOf(PowerId::Cyan).poolTag)  // the cyan rocks' shots are the time bombs
          for (GameObject* o : pool.PooledObjects)
            bombs_.push_back({o, static_cast<int>(PowerId::Cyan), o->activeInHierarchy()});
  }

  for (Watched& w : rocks_) {
    bool now = w.object->activeInHierarchy();
    if (w.active && !now && DiedWithEffect(*scene_, *w.object, rt.deltaTime())) ++destroyed_[w.colour];
    w.active = now;
  }
  bool bombWent = false;
  for (Watched& w : bombs_) {
    bool now = w.object->activeInHierarchy();
    bombWent |= w.active && !now;
    w.active = now;
  }

  if (powerButton_) {
    auto* b = powerButton_->getComponent<Button>();
    bool held = b && b->held;
    if (held && !powerHeld_ && Helper::instance)
      if (int i = PowerIndexOfType(Helper::instance->PowerType); i >= 0) ++powers_[size_t(i)];
    powerHeld_ = held;
  }

  Sample s = last_;
  if (Score* score = Score::instance) s.clock = score->StartTime, s.timelost = score->timelost;
  if (Progress* bar = Progress::instance) s.charge = bar->Charge;
  UIController* ui = ui_;
  if (Helper* h = Helper::instance) s.dead = h->IsPlayerDead;
  if (ui && ui->player) s.starActive = ui->player->activeSelf();
  if (ui && ui->sheild) s.shieldActive = ui->sheild->activeInHierarchy();
  s.reviveShown = ui && ui->watchanAddialog && ui->watchanAddialog->activeInHierarchy();
  if (ui && ui->rippleeffx) {
    int plays = ui->rippleeffx->plays;
    if (plays > ripplePlays_) revives_ += plays - ripplePlays_;
    ripplePlays_ = plays;
  }
  // A time bomb on the shield takes the star and the shield in the same step, with no revive.
  if (last_.starActive && !s.starActive && last_.shieldActive && bombWent) bombOnShield_ = true;
  if (s.reviveShown) bombOnShield_ = false;
  last_ = s;
  // Before the clock's first frame its score field is not yet the clock's.
  if (s.timelost == static_cast<int>(s.clock) && s.timelost < lowestTimelost_) lowestTimelost_ = s.timelost;
}

void RunSummary::noteEnd() {
  inRun_ = false;
  over_ = true;
  if (lowestTimelost_ <= 0) outcome_ = "victory";  // the clock shows 0 for its last second
  else if (last_.charge <= 0) outcome_ = "glow out";
  else if (bombOnShield_) outcome_ = "bomb on the shield";
  else if (last_.dead || !last_.starActive) outcome_ = "hit";
  else outcome_ = "left";
}

void RunSummary::afterFrame(Session& session) {
  ++frames_;
  if (!session.started() || !session.rt().hasScene()) return;
  Scene& scene = session.rt().scene();
  if (scene.buildIndex == 1) {
    if (over_) return;  // one run is summed up
    if (!inRun_ || (scene_ != &scene && !watch_)) attach(scene);
    observe();
    if (session.rt().requestedScene() == 0) noteEnd();
  } else if (inRun_) {
    noteEnd();  // the play scene went within the frame: its last moment was seen as it went
  }
}

std::string RunSummary::json(Session& s, double wallSeconds) const {
  Json j;
  j["outcome"] = outcome_;
  j["clock"] = FloatJson(everStarted_ ? last_.clock : 500.0f);
  j["score"] = everStarted_ ? last_.timelost : 500;
  int level = 0;
  for (int start : kLevelStarts)
    if (lowestTimelost_ <= start) ++level;
  j["level"] = std::max(level, everStarted_ ? 1 : 0);
  Json destroyed = Json::object(), powers = Json::object();
  for (size_t i = 0; i < kPowers.size(); ++i) {
    destroyed[kPowers[i].colour] = destroyed_[i];
    powers[kPowers[i].type] = powers_[i];
  }
  j["destroyed"] = destroyed;
  j["powers"] = powers;
  j["revives"] = revives_;
  j["frames"] = frames_;
  j["simulated_seconds"] = s.started() ? std::round(s.rt().realTime() * 1000) / 1000 : 0.0;
  j["wall_seconds"] = std::round(wallSeconds * 1000) / 1000;
  return j.dump();
}

}  // namespace ld
