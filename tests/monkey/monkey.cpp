// The monkey: random input over both scenes, invariants after every frame.
#include "monkey.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <limits>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "core/Helper.h"
#include "frontend/StartMenu.h"
#include "harness.h"
#include "meteoroids/ObjectPooler.h"
#include "meteoroids/ProjectilePooler.h"
#include "platform/ads.h"
#include "platform/hash.h"
#include "platform/os.h"
#include "platform/render.h"
#include "platform/settings.h"
#include "platform/ui.h"
#include "powerups/UIController.h"

namespace ld::monkey {

namespace {

/// A small generator of our own, so a seed means the same run with any standard library.
class Dice {
 public:
  explicit Dice(uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ull + 0x632BE59BD9B4E019ull) {}
  uint64_t next() { return SplitMix(state_); }
  /// A whole number in [0, n).
  int below(int n) { return n <= 0 ? 0 : static_cast<int>(next() % static_cast<uint64_t>(n)); }
  /// A number in [lo, hi).
  float between(float lo, float hi) {
    return lo + (hi - lo) * static_cast<float>(next() >> 40) / float(1 << 24);
  }
  bool chance(int oneIn) { return below(oneIn) == 0; }

 private:
  uint64_t state_;
};

bool Shown(const GameObject* o) { return o && o->activeInHierarchy(); }

/// One pooled list as it stood after the previous frame.
struct ListSnapshot {
  std::vector<GameObject*> items;
  bool seen = false;
};

}  // namespace

/// Everything the invariants remember from one frame to the next.
class Invariants::State {
 public:
  explicit State(Session& s) : s_(s) {}

  /// Forgets the previous scene; everything the new scene loaded with counts as its own.
  void sceneStarted() {
    Scene& scene = s_.rt().scene();
    known_.clear();
    for (auto* o : scene.objects()) known_.insert(o);
    createdAccounted_ = scene.objectsCreatedSinceStart();
    lists_.clear();
    poolBorn_.clear();
    pauseSince_ = exitSeenSincePause_ = false;
    reviveSince_ = interruptedSinceRevive_ = false;
  }

  /// Checks every invariant after a frame; "" when all hold.
  std::string check() {
    if (!s_.rt().hasScene()) return "no active scene";
    Scene& scene = s_.rt().scene();
    if (std::string e = checkPools(scene); !e.empty()) return e;
    if (std::string e = checkCreations(scene); !e.empty()) return e;
    return scene.buildIndex == 1 ? checkPlayPanels(scene) : checkMenuPanels(scene);
  }

 private:
  /// A pooled list may only grow at its end, and past its start-up fill only when it may grow.
  std::string checkList(const void* key, const std::string& name, const std::vector<GameObject*>& now,
                        int startSize, bool willGrow) {
    ListSnapshot& snap = lists_[key];
    const std::size_t before = snap.items.size();
    if (now.size() < before)
      return name + " shrank from " + std::to_string(before) + " to " + std::to_string(now.size());
    for (std::size_t i = 0; i < before; ++i)
      if (now[i] != snap.items[i]) return name + " replaced its copy at " + std::to_string(i);
    if (now.size() > before) {
      const bool firstFill = before == 0 && !snap.seen;
      const std::size_t allowed = firstFill ? static_cast<std::size_t>(startSize) : before;
      if (now.size() > allowed && !willGrow)
        return name + " grew from " + std::to_string(before) + " to " + std::to_string(now.size()) +
               " without WillGrow";
      for (std::size_t i = before; i < now.size(); ++i) poolBorn_.insert(now[i]);
    }
    snap.seen = snap.seen || !now.empty();
    snap.items.assign(now.begin(), now.end());
    return {};
  }

  std::string checkPools(Scene& scene) {
    if (auto* op = scene.findObjectOfTypeIncludingInactive<ObjectPooler>()) {
      for (auto& p : op->pools)
        if (auto e = checkList(&p, "meteoroid pool \"" + p.tag + "\"", p.PooledObjects, p.size, p.WillGrow);
            !e.empty())
          return e;
      if (auto e = checkList(&op->PooledChargeParticlesObjects, "charge points",
                             op->PooledChargeParticlesObjects, op->sizeChargeParticles, false);
          !e.empty())
        return e;
      if (auto e = checkList(&op->PooledshootingstarObjects, "shooting stars", op->PooledshootingstarObjects,
                             op->sizeshootingstar, false);
          !e.empty())
        return e;
    }
    if (auto* pp = scene.findObjectOfTypeIncludingInactive<ProjectilePooler>())
      for (auto& p : pp->pools)
        if (auto e = checkList(&p, "projectile pool \"" + p.tag + "\"", p.PooledObjects, p.size, p.WillGrow);
            !e.empty())
          return e;
    return {};
  }

  /// Only effects and pool copies (with their children) may appear once a scene runs.
  std::string checkCreations(Scene& scene) {
    int fresh = 0;
    for (auto* o : scene.objects()) {
      if (known_.count(o)) continue;
      ++fresh;
      bool allowed = false;
      for (const GameObject* g = o; g && !allowed; g = g->parent())
        allowed = poolBorn_.count(g) || g->getComponent<AutoRemove>() != nullptr;
      if (!allowed)
        return "object \"" + o->path() + "\" was created in play (not an effect, not pool growth)";
    }
    createdAccounted_ += fresh;
    if (scene.objectsCreatedSinceStart() != createdAccounted_)
      return "objects were created and gone within one frame (" +
             std::to_string(scene.objectsCreatedSinceStart()) + " created, " +
             std::to_string(createdAccounted_) + " seen)";
    known_.clear();
    for (auto* o : scene.objects()) known_.insert(o);
    return {};
  }

  /// The run-flow panels and the freeze they stand for. A panel opened later (the exit dialog
  /// over the pause menu) may resume the run while the earlier one stays on screen.
  std::string checkPlayPanels(Scene& scene) {
    auto* ui = scene.findObjectOfTypeIncludingInactive<UIController>();
    auto* helper = scene.findObjectOfTypeIncludingInactive<Helper>();
    if (!ui || !helper) return {};
    const bool frozen = helper->Ispaused && s_.rt().timeScale() == 0;
    const bool pause = Shown(ui->PauseMenu), exitDialog = Shown(ui->confirmexit),
               revive = Shown(ui->watchanAddialog);

    if (exitDialog && !frozen) return "the exit dialog is shown but the run is not frozen" + state(*helper);

    if (!pause) pauseSince_ = exitSeenSincePause_ = false;
    else if (!pauseSince_) pauseSince_ = true, exitSeenSincePause_ = exitDialog;
    exitSeenSincePause_ = exitSeenSincePause_ || exitDialog;
    if (pause && !exitSeenSincePause_ && !frozen)
      return "the pause menu is shown but the run is not frozen" + state(*helper);

    if (!revive) reviveSince_ = interruptedSinceRevive_ = false;
    else if (!reviveSince_) reviveSince_ = true, interruptedSinceRevive_ = exitDialog || pause;
    interruptedSinceRevive_ = interruptedSinceRevive_ || exitDialog || pause;
    if (revive && !interruptedSinceRevive_ && !frozen)
      return "the revive dialog is shown but the run is not frozen" + state(*helper);
    return {};
  }

  std::string checkMenuPanels(Scene& scene) {
    auto* menu = scene.findObjectOfTypeIncludingInactive<StartMenu>();
    if (menu && Shown(menu->confirmExit) && s_.rt().timeScale() != 0)
      return "the menu's exit dialog is shown but the time scale is " + std::to_string(s_.rt().timeScale());
    return {};
  }

  std::string state(const Helper& h) const {
    return " (Ispaused " + std::to_string(h.Ispaused) + ", IsPlayerDead " + std::to_string(h.IsPlayerDead) +
           ", time scale " + std::to_string(s_.rt().timeScale()) + ")";
  }

  Session& s_;
  std::unordered_set<const GameObject*> known_, poolBorn_;
  std::unordered_map<const void*, ListSnapshot> lists_;
  int createdAccounted_ = 0;
  bool pauseSince_ = false, exitSeenSincePause_ = false;
  bool reviveSince_ = false, interruptedSinceRevive_ = false;
};

namespace {

/// The player: sweeps the stick, works the power button, taps whatever is on screen.
class Player {
 public:
  Player(Session& s, Dice& dice) : s_(s), dice_(dice), trace_(std::getenv("LD_MONKEY_TRACE") != nullptr) {}
  /// The frame about to run (for the trace).
  long long frame = 0;

  /// Gives this frame's input; returns whether it did something besides steering. A scene that
  /// has not run a frame yet has not been drawn either: nothing of it can be touched.
  bool act(bool sceneShown) {
    steer();
    if (holdFrames_ > 0 && --holdFrames_ == 0) releasePower();
    if (ads::Overlay::active()) {
      // An ad covers the screen: the player mostly waits for it, then closes it.
      if (ads::Overlay::closeAvailable() && dice_.chance(20)) ads::Overlay::close(), note("ad closed");
      return false;
    }
    if (!sceneShown || !dice_.chance(8)) return false;
    switch (dice_.below(10)) {
      case 0:
        newSweep();
        break;
      case 1:
      case 2:
        pressPower();
        break;
      case 3:
      case 4:
      case 5:
        tapButton();
        break;
      case 6:
        flipToggle();
        break;
      case 7:
        if (dice_.chance(3)) s_.back(), note("back key");
        break;
      case 8:
        if (dice_.chance(4)) s_.rt().onFocusLost(), note("focus lost");
        break;
      default:
        s_.stick(0, 0), sweepFrames_ = dice_.below(90);
        break;
    }
    return true;
  }

 private:
  void newSweep() {
    // Half the sweeps drag the on-screen joystick instead of the keys.
    onScreen_ = dice_.chance(2);
    angle_ = dice_.between(0, 6.2832f);
    turn_ = dice_.between(-0.15f, 0.15f);
    reach_ = dice_.chance(4) ? 1.0f : dice_.between(0.05f, 1.0f);
    sweepFrames_ = 30 + dice_.below(240);
    // Now and then a broken device or caller: values far past the rim, or no numbers at all.
    wild_ = dice_.chance(6);
  }
  float wildValue() {
    static const float kWild[] = {1e30f,
                                  -1e30f,
                                  std::numeric_limits<float>::quiet_NaN(),
                                  std::numeric_limits<float>::infinity(),
                                  -std::numeric_limits<float>::infinity(),
                                  3.0f,
                                  -7.5f,
                                  1e-42f,
                                  std::numeric_limits<float>::max()};
    return kWild[dice_.below(static_cast<int>(std::size(kWild)))];
  }
  void steer() {
    if (sweepFrames_ <= 0 && !dragging_) return;
    Joystick* stick = shownJoystick();
    if (sweepFrames_ <= 0) {
      if (stick && stick->dragging()) stick->endDrag();
      dragging_ = false;
      return;
    }
    --sweepFrames_;
    angle_ += turn_;
    float h = std::cos(angle_) * reach_, v = std::sin(angle_) * reach_;
    if (wild_ && dice_.chance(3)) h = wildValue(), v = dice_.chance(2) ? wildValue() : v;
    if (onScreen_ && stick) stick->setDrag(Vec2{h, v} * stick->radius * 1.2f), dragging_ = true;
    else s_.stick(h, v);
  }
  Joystick* shownJoystick() const {
    if (!s_.rt().hasScene()) return nullptr;
    for (auto* o : s_.rt().scene().objects())
      if (auto* j = o->getComponent<Joystick>(); j && o->activeInHierarchy() && j->enabled()) return j;
    return nullptr;
  }
  void pressPower() {
    std::string error;
    if (holdFrames_ > 0) return releasePower();
    if (s_.press("power", error)) holdFrames_ = 1 + dice_.below(150), note("power pressed");
  }
  void releasePower() {
    std::string error;
    holdFrames_ = 0;
    if (s_.release("power", error)) note("power released");
  }
  void tapButton() {
    buttons_.clear();
    for (auto* o : s_.rt().scene().objects())
      if (auto* b = o->getComponent<Button>(); b && o->activeInHierarchy() && b->enabled() && b->interactable)
        buttons_.push_back(b);
    if (buttons_.empty()) return;
    Button* b = buttons_[static_cast<std::size_t>(dice_.below(static_cast<int>(buttons_.size())))];
    // Quitting ends the run and leaving ends the play: let them happen now and then, so that
    // runs last long enough to die, revive and reach later levels.
    if (b->onClick.find("quiteApp") != std::string::npos && !dice_.chance(200)) return;
    if (b->onClick.find("sendUserTomain") != std::string::npos && !dice_.chance(4)) return;
    if (b->onClick.find("Onpause") != std::string::npos && !dice_.chance(5)) return;
    note("click " + b->gameObject().path());
    b->click();
  }
  void flipToggle() {
    toggles_.clear();
    for (auto* o : s_.rt().scene().objects())
      if (auto* t = o->getComponent<Toggle>(); t && o->activeInHierarchy() && t->enabled())
        toggles_.push_back(t);
    if (toggles_.empty()) return;
    Toggle* t = toggles_[static_cast<std::size_t>(dice_.below(static_cast<int>(toggles_.size())))];
    note("toggle " + t->gameObject().path());
    t->toggle();
  }
  void note(const std::string& what) const {
    if (trace_) std::fprintf(stderr, "monkey frame %lld: %s\n", frame, what.c_str());
  }

  Session& s_;
  Dice& dice_;
  std::vector<Button*> buttons_;
  std::vector<Toggle*> toggles_;
  float angle_ = 0, turn_ = 0, reach_ = 0;
  bool onScreen_ = false, dragging_ = false, wild_ = false;
  int sweepFrames_ = 0, holdFrames_ = 0;
  bool trace_ = false;
};

}  // namespace

Invariants::Invariants(Session& session) : state_(std::make_unique<State>(session)) {}
Invariants::~Invariants() = default;
void Invariants::sceneStarted() { state_->sceneStarted(); }
std::string Invariants::check() { return state_->check(); }

namespace {

const char* const kNetworkModes[] = {"fill", "fill", "fill", "nofill", "offline", "slow"};

}  // namespace

RunResult Run(const RunOptions& options) {
  RunResult result;
  Dice dice(options.seed);
  test::Harness h;
  // One run in four uses the ad network's own thread and its real delays, as the game does; those
  // runs may not repeat frame for frame from their seed, the others always do.
  result.realAdThread = dice.chance(4);
  ads::SetImmediateDelivery(!result.realAdThread);
  ads::SetNetworkMode(kNetworkModes[dice.below(static_cast<int>(std::size(kNetworkModes)))]);
  os::SetBackend(nullptr);
  h.seed(options.seed);
  const std::string settingsPath = h.useSettingsFile();
  // Some runs start as a returning player, so both first-run paths and later ones are walked.
  if (dice.chance(2)) {
    h.setting("firsttime", 0);
    h.setting("firstPower", 0);
    h.setting("Score", dice.below(500));
  }
  h.setting("fxdjst", dice.below(2));
  h.setting("isJoystick", dice.below(2));
  if (!h.loadScene("menu")) return {false, 0, "the menu scene did not load"};

  Session& s = h.session();
  Invariants watcher(s);
  int generation = 0, seenGeneration = 0;
  bool sceneShown = true;
  auto chained = s.rt().sceneStartedHook;
  s.rt().sceneStartedHook = [&generation, chained](Scene& scene) {
    if (chained) chained(scene);
    ++generation;
  };
  watcher.sceneStarted();
  Player player(s, dice);

  auto fail = [&](long long frame, std::string what) {
    result.ok = false;
    result.frame = frame;
    result.what = std::move(what);
  };
  for (long long frame = 1; frame <= options.frames; ++frame) {
    player.frame = frame;
    if (player.act(sceneShown)) ++result.actions;
    if (s.frames(1) == 0) break;  // the game quit
    sceneShown = true;
    if (generation != seenGeneration) {
      seenGeneration = generation;
      sceneShown = false;
      ++result.scenesStarted;
      watcher.sceneStarted();
      // The store is written when a scene changes: the file on disk must read back cleanly.
      if (Settings onDisk(settingsPath); !onDisk.loadMessage().empty()) {
        fail(frame, "the settings file is damaged after a scene change: " + onDisk.loadMessage());
        break;
      }
    }
    if (std::string e = watcher.check(); !e.empty()) {
      fail(frame, std::move(e));
      break;
    }
  }
  s.shutdown();
  ads::Reset();
  if (result.ok) {
    Settings reloaded(settingsPath);
    if (!reloaded.loadMessage().empty())
      fail(options.frames, "the settings file is damaged: " + reloaded.loadMessage());
  }
  return result;
}

std::vector<uint64_t> SeedsFromEnvironment(int fallback) {
  auto number = [](const char* name, long long def) {
    const char* v = std::getenv(name);
    if (!v || !*v) return def;
    char* end = nullptr;
    long long n = std::strtoll(v, &end, 10);
    return end && *end == '\0' && n >= 0 ? n : def;
  };
  if (long long one = number("LD_MONKEY_SEED", -1); one >= 0) return {static_cast<uint64_t>(one)};
  const long long count = number("LD_MONKEY_SEEDS", fallback), first = number("LD_MONKEY_FIRST", 1);
  std::vector<uint64_t> seeds;
  for (long long i = 0; i < count; ++i) seeds.push_back(static_cast<uint64_t>(first + i));
  return seeds;
}

}  // namespace ld::monkey
