// The commands shared by scenario scripts and the test harness.
#include "app/session.h"

#include "app/game_types.h"
#include "app/object_path.h"
#include "app/quoted.h"
#include "content/content.h"
#include "devtools/field_json.h"
#include "platform/ads.h"
#include "platform/presenter.h"
#include "platform/scene_loader.h"

namespace ld {

namespace {

/// Splits "Type.field" at its first dot.
bool SplitTypeField(std::string_view s, std::string_view& type, std::string_view& field) {
  auto dot = s.find('.');
  // Both halves must be non-empty: "Type", ".x" and "Type." fail, while "A.b.c" gives type "A" and
  // field "b.c". The results are views into `s`, so they are valid only as long as the caller's
  // text.
  if (dot == std::string_view::npos || dot == 0 || dot + 1 == s.size()) return false;
  type = s.substr(0, dot);
  field = s.substr(dot + 1);
  return true;
}

// Takes the first match in scene order, then component order, so with several components of one
// type the later ones are not reached. Removed components may still be in the list and are
// skipped.
Component* FindComponentByType(const Scene& scene, std::string_view type) {
  for (auto* o : scene.objects())
    for (auto& c : o->components())
      if (!c->removed() && type == c->typeName()) return c.get();
  return nullptr;
}

}  // namespace

SceneFactory MakeSceneFactory(std::string scenesDir) {
  // The registry is built once and shared by every load, including background ones: it is only
  // read after this point.
  auto registry = std::make_shared<const TypeRegistry>(MakeGameRegistry());
  // The factory owns its copy of the folder name and a share of the registry, so it does not
  // depend on the caller's variables staying alive.
  return
      [dir = std::move(scenesDir), registry](int buildIndex, std::string& error) -> std::unique_ptr<Scene> {
        const char* file = buildIndex == 0 ? "menu.json" : buildIndex == 1 ? "play.json" : nullptr;
        if (!file) {
          error = "no scene has build index " + std::to_string(buildIndex);
          return nullptr;
        }
        auto scene = LoadSceneFile(dir, file, *registry, error);
        // Stamped here because activeScene and the scene-started hook identify a scene by this
        // number.
        if (scene) scene->buildIndex = buildIndex;
        return scene;
      };
}

Session::Session() : pendingSettings_(std::make_unique<Settings>()) {
  // Before any window or sound device exists: they draw and play what is registered.
  content::RegisterContent();
  // recording_ is a plain pointer to the backend that pendingAudio_ owns. Moving the unique_ptr
  // into the runtime later does not move the object, so the pointer keeps working after start.
  auto rec = std::make_unique<RecordingAudio>();
  recording_ = rec.get();
  pendingAudio_ = std::move(rec);
}

Session::~Session() { shutdown(); }

void Session::shutdown() {
  // The flag lets the destructor follow an explicit shutdown without ending the runtime twice. rt_
  // itself is kept, so the reading methods still have something to read, while frames() runs
  // nothing more.
  if (rt_ && !shutDown_) rt_->shutdown();
  shutDown_ = true;
}

void Session::useSettingsFile(const std::string& path) {
  pendingSettings_ = std::make_unique<Settings>(path);
}

void Session::setAudio(std::unique_ptr<AudioBackend> audio) {
  pendingAudio_ = std::move(audio);
  // Any other backend makes the cast null, and sounds() and soundsSince() then return empty lists.
  recording_ = dynamic_cast<RecordingAudio*>(pendingAudio_.get());
}

bool Session::start(int buildIndex, std::string& error) {
  return begin(buildIndex, MakeSceneFactory(scenesDir_), error);
}

bool Session::startFixture(SceneBuilder build, int buildIndex, std::string& error) {
  SceneFactory factory = [build = std::move(build), buildIndex](int index, std::string&) {
    auto scene = std::make_unique<Scene>(index == 0 ? "menu" : index == 1 ? "play" : "scene");
    scene->buildIndex = index;
    if (index == buildIndex) build(*scene);
    return scene;
  };
  return begin(buildIndex, std::move(factory), error);
}

bool Session::begin(int buildIndex, SceneFactory factory, std::string& error) {
  if (rt_) {
    error = "the session has already started";
    return false;
  }
  // After a failed start rt_ is null again but pendingAudio_ has been moved away, so a second
  // attempt stops here unless setAudio has supplied another backend.
  if (!pendingSettings_ || !pendingAudio_) {
    error = "the session cannot start twice";
    return false;
  }
  // Written last, so a seed placed directly in runtimeOptions() is overwritten.
  rtOptions_.seed = seed_;
  rt_ = std::make_unique<Runtime>(rtOptions_, std::move(factory), std::move(pendingSettings_),
                                  std::move(pendingAudio_));
  // Remembers the scene that started, so requestedScene can still name it once the request is no
  // longer pending.
  rt_->sceneStartedHook = [this](Scene& s) {
    if (!initDone_) return;  // the first scene is loaded, not requested
    lastStarted_ = s.buildIndex;
    sceneChanged_ = true;
  };
  if (onRuntimeCreated) onRuntimeCreated(*rt_);
  if (!rt_->init(buildIndex, error)) {
    // Nothing runs without a scene; keep the session readable (an empty store, no runtime).
    rt_.reset();
    // The backend was handed to the runtime that has just been destroyed, so the pointer must not
    // be kept. The new Settings below is needed because settings() dereferences pendingSettings_
    // when there is no runtime.
    recording_ = nullptr;
    pendingSettings_ = std::make_unique<Settings>();
    return false;
  }
  initDone_ = true;
  return true;
}

// The stop conditions are tested before each frame, so the frame that asks to quit still counts:
// frames(10) with a quit requested during the third frame returns 3. Zero or a negative `n` runs
// nothing.
long long Session::frames(long long n) {
  long long run = 0;
  if (!rt_) return 0;
  for (; run < n && !shutDown_ && !rt_->quitRequested(); ++run) {
    // A request to close the window also ends the run; a runtime without a presenter skips this
    // test.
    if (rt_->presenter() && rt_->presenter()->closeRequested()) break;
    // One back() call means one frame with the key down. The pending flag is cleared before the
    // frame runs, so a back() made during the frame waits for the next one, and backDown is
    // lowered again right after the frame.
    rt_->input().backDown = backPending_;
    backPending_ = false;
    if (frameDriver) frameDriver(*rt_);
    else rt_->step();
    rt_->input().backDown = false;
    // After the frame, so a tick the game made itself this frame counts as this frame's.
    ads::Tick();
  }
  return run;
}

void Session::stick(float h, float v) {
  if (rt_) rt_->input().stick = {AxisValue(h), AxisValue(v)};
}

GameObject* Session::object(std::string_view path) const {
  if (!rt_ || !rt_->hasScene()) return nullptr;
  return FindObjectByPath(rt_->scene(), path);
}

// Finds the button without asking whether it can be used. resolveButton adds that test for press
// and click, while release needs the bare lookup to reach a button hidden during a hold.
Button* Session::findButton(std::string_view name, std::string& error) const {
  if (!rt_ || !rt_->hasScene()) {
    error = "no scene is running";
    return nullptr;
  }
  if (name == "power") {
    // The power button is whichever Button the space key drives, whatever the scene calls it.
    Button* hidden = nullptr;
    // An active button wins over a hidden one, wherever it stands in the scene. If the first
    // space-bound button is hidden and the second active, the second is returned; if all are
    // hidden, the first of them is returned so the caller can still release it or report it as
    // hidden.
    for (auto* o : rt_->scene().objects())
      if (auto* b = o->getComponent<Button>(); b && b->key == "space") {
        if (o->activeInHierarchy()) return b;
        if (!hidden) hidden = b;
      }
    if (hidden) return hidden;
    // With no button bound to space, "power" is tried as an ordinary object path.
    if (GameObject* o = object(name))
      if (auto* b = o->getComponent<Button>()) return b;
    error = "no button is bound to the space key (power)";
    return nullptr;
  }
  GameObject* o = object(name);
  if (!o) {
    error = "no object " + Quoted(name);
    return nullptr;
  }
  auto* b = o->getComponent<Button>();
  if (!b) error = "object " + Quoted(name) + " has no Button";
  return b;
}

Button* Session::resolveButton(std::string_view name, std::string& error) const {
  Button* b = findButton(name, error);
  if (!b) return nullptr;
  // Input only reaches what the player could touch.
  if (!b->gameObject().activeInHierarchy() || !b->enabled() || !b->interactable) {
    error = "button " + Quoted(name) + " is hidden or not interactable";
    return nullptr;
  }
  return b;
}

bool Session::press(std::string_view name, std::string& error) {
  Button* b = resolveButton(name, error);
  if (b) b->press();
  // The pointer converts to bool, so true means a usable button was found and pressed.
  return b;
}

bool Session::release(std::string_view name, std::string& error) {
  // A release always reaches a held button, even one hidden while it was held.
  Button* b = findButton(name, error);
  // Only a button that is both hidden and not held is refused. Whether it is enabled or
  // interactable does not matter here, since a hold may have begun before that changed.
  if (b && !b->held && !b->gameObject().activeInHierarchy()) {
    error = "button " + Quoted(name) + " is hidden";
    return false;
  }
  if (b) b->release();
  return b;
}

bool Session::click(std::string_view name, std::string& error) {
  Button* b = resolveButton(name, error);
  if (b) b->click();
  return b;
}

bool Session::toggle(std::string_view name, bool on, std::string& error) {
  GameObject* o = object(name);
  if (!o) {
    error = "no object " + Quoted(name);
    return false;
  }
  auto* t = o->getComponent<Toggle>();
  if (!t) {
    error = "object " + Quoted(name) + " has no Toggle";
    return false;
  }
  if (!o->activeInHierarchy()) {
    error = "toggle " + Quoted(name) + " is hidden";
    return false;
  }
  t->setIsOn(on);
  return true;
}

bool Session::setPosition(std::string_view path, Vec3 p, std::string& error) {
  GameObject* o = object(path);
  if (!o) {
    error = "no object " + Quoted(path);
    return false;
  }
  o->transform().setPosition(p);
  return true;
}

bool Session::setRotation(std::string_view path, float degrees, std::string& error) {
  GameObject* o = object(path);
  if (!o) {
    error = "no object " + Quoted(path);
    return false;
  }
  o->transform().setRotation(degrees);
  return true;
}

bool Session::closeAd(std::string& error) {
  if (!ads::Overlay::active()) {
    error = "no advertisement is open";
    return false;
  }
  if (!ads::Overlay::closeAvailable()) {
    error = "the advertisement cannot be closed yet";
    return false;
  }
  ads::Overlay::close();
  return true;
}

bool Session::setActive(std::string_view path, bool on, std::string& error) {
  GameObject* o = object(path);
  if (!o) {
    error = "no object " + Quoted(path);
    return false;
  }
  o->setActive(on);
  return true;
}

// Each step depends on the one before: split the name, find the object, find its component, let
// the component describe its fields, then write through the matching description. The first step
// that fails sets `error` and nothing is written.
bool Session::setField(std::string_view path, std::string_view typeDotField, std::string_view json,
                       std::string& error) {
  std::string_view type, name;
  if (!SplitTypeField(typeDotField, type, name)) {
    error = "expected Type.field, got " + Quoted(typeDotField);
    return false;
  }
  GameObject* o = object(path);
  if (!o) {
    error = "no object " + Quoted(path);
    return false;
  }
  Component* c = ComponentByKey(*o, type);
  if (!c) {
    error = "object " + Quoted(path) + " has no " + std::string(type);
    return false;
  }
  FieldList fl;
  c->describe(fl);
  // `f` points into `fl`, so the list must outlive its use.
  const FieldInfo* f = fl.find(name);
  if (!f) {
    error = std::string(type) + " has no field " + Quoted(name);
    return false;
  }
  // rt_ needs no test here, because object() returns non-null only when a runtime with a scene
  // exists.
  if (!SetFieldFromJson(*f, json, rt_->scene(), error)) {
    error = std::string(typeDotField) + ": " + error;
    return false;
  }
  return true;
}

// Follows the same lookup as setField but reads. `error` is written only on failure and not
// cleared on success, so pass an empty string to tell the two apart.
Json Session::field(std::string_view path, std::string_view typeDotField, std::string& error) const {
  std::string_view type, name;
  if (!SplitTypeField(typeDotField, type, name)) {
    error = "expected Type.field, got " + Quoted(typeDotField);
    return nullptr;
  }
  GameObject* o = object(path);
  if (!o) {
    error = "no object " + Quoted(path);
    return nullptr;
  }
  Component* c = ComponentByKey(*o, type);
  if (!c) {
    error = "object " + Quoted(path) + " has no " + std::string(type);
    return nullptr;
  }
  FieldList fl;
  c->describe(fl);
  const FieldInfo* f = fl.find(name);
  if (!f) {
    error = std::string(type) + " has no field " + Quoted(name);
    return nullptr;
  }
  return FieldJson(*f);
}

Json Session::print(std::string_view path, std::string& error) const {
  GameObject* o = object(path);
  if (!o) {
    error = "no object " + Quoted(path);
    return nullptr;
  }
  return ObjectJson(*o);
}

Json Session::helper() const {
  if (!rt_ || !rt_->hasScene()) return nullptr;
  Component* c = FindComponentByType(rt_->scene(), "Helper");
  return c ? ComponentJson(*c) : Json(nullptr);
}

// One of the two stores exists at any time a caller can ask: the pending one until begin hands it
// over, then the runtime's, and a fresh pending one after a failed start.
Settings& Session::settings() { return rt_ ? rt_->settings() : *pendingSettings_; }

const LogLines& Session::log() const { return rt_ ? rt_->logLines() : noLog_; }

std::vector<std::string> Session::logSince() {
  const auto& all = log();
  // logMark_ counts every line written, so it stays right when the runtime drops old lines.
  const std::size_t written = rt_ ? rt_->logLinesWritten() : all.size();
  // A mark ahead of the count cannot belong to this log, for example when a failed start has
  // dropped the runtime, so reading begins again from zero.
  if (logMark_ > written) logMark_ = 0;
  // Turns the running count into an index. With 120 lines written and 100 kept, the oldest kept
  // line is number 20: a mark of 50 gives index 30 and returns 70 lines, while a mark of 10 gives
  // index 0, the ten lines in between being gone.
  const std::size_t firstKept = written - all.size();
  const std::size_t from = logMark_ > firstKept ? logMark_ - firstKept : 0;
  std::vector<std::string> out;
  out.reserve(all.size() - std::min(from, all.size()));
  for (std::size_t i = from; i < all.size(); ++i) out.emplace_back(all[i]);
  // Stores the total written, not the number kept, to match the arithmetic above.
  logMark_ = written;
  return out;
}

std::vector<std::string> Session::sounds() const {
  return recording_ ? recording_->played : std::vector<std::string>{};
}

std::vector<std::string> Session::soundsSince() {
  if (!recording_) return {};
  const auto& all = recording_->played;
  // This mark is a plain index into the played list. If the list is now shorter than the mark,
  // starting from zero keeps the begin iterator from passing the end.
  if (soundMark_ > all.size()) soundMark_ = 0;
  std::vector<std::string> out(all.begin() + static_cast<long>(soundMark_), all.end());
  soundMark_ = all.size();
  return out;
}

int Session::requestedScene() const {
  if (!rt_) return -1;
  // A pending request comes first, then the last scene started after init. A session started on
  // scene 1 answers -1 until the game asks for a load; if it asks for scene 0, the answer is 0
  // both while that is pending and once it has started.
  if (rt_->requestedScene() >= 0) return rt_->requestedScene();
  return sceneChanged_ ? lastStarted_ : -1;
}

int Session::activeScene() const { return rt_ && rt_->hasScene() ? rt_->scene().buildIndex : -1; }

bool Session::paused() const {
  if (!rt_ || !rt_->hasScene()) return false;
  // A Helper with a Bool Ispaused decides alone, even when it says false while the time scale is
  // 0. The kind is checked before the cast because `ptr` carries no type; a missing or differently
  // typed field falls through to the time scale.
  if (Component* c = FindComponentByType(rt_->scene(), "Helper")) {
    FieldList fl;
    c->describe(fl);
    if (const FieldInfo* f = fl.find("Ispaused"); f && f->kind == FieldKind::Bool)
      return *static_cast<bool*>(f->ptr);
  }
  return rt_->timeScale() == 0;
}

}  // namespace ld
