#pragma once
// A game run under outside control: it builds the Runtime, steps frames, drives the input and
// reads the state back. Scenario scripts and the test harness both work through it, so one
// command means the same thing in either.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "devtools/field_json.h"

#include "platform/audio.h"
#include "platform/runtime.h"
#include "platform/settings.h"
#include "platform/ui.h"

namespace ld {

/// Builds a scene in code (a test fixture).
using SceneBuilder = std::function<void(Scene&)>;

/// One run of the game, driven from outside. Configure, then start, then drive.
class Session {
 public:
  /// A session with no scene yet; configure it, then start it.
  Session();
  /// Ends the run and writes the stored settings.
  ~Session();
  Session(const Session&) = delete;

  // --- before start ---
  /// Keeps the stored settings in the file `path` (loaded now); the default is memory only.
  void useSettingsFile(const std::string& path);
  /// The seed of the run's random source.
  void setSeed(uint64_t seed) { seed_ = seed; }
  /// The folder that scene files are read from.
  void setScenesDir(std::string dir) { scenesDir_ = std::move(dir); }
  /// Replaces the recording audio backend (a real mixer in a window run).
  void setAudio(std::unique_ptr<AudioBackend> audio);
  /// Called with the new runtime before its first scene loads (attach a window, echo the log).
  std::function<void(Runtime&)> onRuntimeCreated;
  /// Runtime options (headless flag, frame time); the seed is set by setSeed.
  RuntimeOptions& runtimeOptions() { return rtOptions_; }

  // --- starting ---
  /// Loads the scene of `buildIndex` from the scenes folder and starts it; false with `error`.
  bool start(int buildIndex, std::string& error);
  /// Starts a scene built by `build` as build index `buildIndex`. A later load of the same index
  /// builds it again; a load of another index gives an empty scene of that index.
  bool startFixture(SceneBuilder build, int buildIndex, std::string& error);
  /// Whether a runtime exists.
  bool started() const { return rt_ != nullptr; }
  /// Writes the stored settings and ends the scene; the session can only be read afterwards.
  void shutdown();
  /// The runtime; only after start.
  Runtime& rt() { return *rt_; }
  /// Runs each frame instead of the fixed headless step (a window loop with pacing).
  std::function<void(Runtime&)> frameDriver;

  // --- driving ---
  /// Runs up to `n` frames; stops early when the game asks to quit. Returns the frames run.
  long long frames(long long n);
  /// Holds the steering at (h, v), each -1..1, until changed.
  void stick(float h, float v);
  /// Presses, releases or clicks the Button of the object at `name` ("power": the button bound
  /// to the space key). False with `error` when there is no such button; a hidden or
  /// non-interactable button is found but ignores the input (false, error says so).
  bool press(std::string_view name, std::string& error);
  /// Lets go of the button at `name`; reaches a held button even after it was hidden.
  bool release(std::string_view name, std::string& error);
  /// Taps the button at `name` (its onClick bindings run).
  bool click(std::string_view name, std::string& error);
  /// Sets the Toggle of the object at `name` on or off (reports the change like a tap).
  bool toggle(std::string_view name, bool on, std::string& error);
  /// The back key goes down in the next frame.
  void back() { backPending_ = true; }
  /// Moves the object at `path` to the world position `p`.
  bool setPosition(std::string_view path, Vec3 p, std::string& error);
  /// Turns the object at `path` to `degrees` about z in the world.
  bool setRotation(std::string_view path, float degrees, std::string& error);
  /// Activates or deactivates the object at `path` (the activation hooks run at once).
  bool setActive(std::string_view path, bool on, std::string& error);
  /// Closes the advertisement on screen as its close button would; false with `error` when none
  /// is open or it may not be closed yet.
  bool closeAd(std::string& error);
  /// Sets "Type.field" of the object at `path` from a JSON value in the scene-file spelling.
  bool setField(std::string_view path, std::string_view typeDotField, std::string_view json,
                std::string& error);

  // --- reading ---
  /// The object at `path` in the active scene ("templates/..." for templates), or null.
  GameObject* object(std::string_view path) const;
  /// The Button an input name means, or null with `error`.
  Button* findButton(std::string_view name, std::string& error) const;
  /// The value of "Type.field" of the object at `path`; null with `error` when missing.
  Json field(std::string_view path, std::string_view typeDotField, std::string& error) const;
  /// ObjectJson of the object at `path`; null with `error` when missing.
  Json print(std::string_view path, std::string& error) const;
  /// The Helper's described fields, or null when the scene has no Helper.
  Json helper() const;
  /// The stored settings (before start: the store the runtime will get).
  Settings& settings();
  /// Every debug log line since the session started.
  const LogLines& log() const;
  /// Log lines written since the previous call.
  std::vector<std::string> logSince();
  /// Sound labels played since the session started (with the recording backend).
  std::vector<std::string> sounds() const;
  /// Sound labels played since the previous call.
  std::vector<std::string> soundsSince();
  /// The recording backend, or null when a real one was set.
  RecordingAudio* recording() const { return recording_; }
  /// The last scene load asked for since start (pending or done), or -1.
  int requestedScene() const;
  /// The build index of the active scene, or -1 before start.
  int activeScene() const;
  /// Whether the play is paused: the Helper's Ispaused, or a time scale of 0 without a Helper.
  bool paused() const;

 private:
  bool begin(int buildIndex, SceneFactory factory, std::string& error);
  Button* resolveButton(std::string_view name, std::string& error) const;
  std::unique_ptr<Settings> pendingSettings_;
  std::unique_ptr<AudioBackend> pendingAudio_;
  RecordingAudio* recording_ = nullptr;
  std::unique_ptr<Runtime> rt_;
  RuntimeOptions rtOptions_;
  uint64_t seed_ = 1;
  std::string scenesDir_;
  bool backPending_ = false;
  bool shutDown_ = false;
  size_t logMark_ = 0, soundMark_ = 0;
  int lastStarted_ = -1;
  bool initDone_ = false;
  bool sceneChanged_ = false;
  LogLines noLog_{0, 0};
};

/// The SceneFactory that reads menu.json (index 0) and play.json (index 1) from `scenesDir`.
SceneFactory MakeSceneFactory(std::string scenesDir);

}  // namespace ld
