#pragma once
// The window side of the engine, as the Runtime sees it. The desktop build implements it on
// SDL2 (platform/sdl/); headless runs have none.
#include <string>

namespace ld {

class Runtime;

/// The layers of a frame, bottom to top, that its blended fill is counted by.
enum class FillLayer { kBackdrop, kWorld, kParticles, kEffects, kUi, kOverlay, kCount };

/// What drawing one frame sent to the renderer.
struct DrawStats {
  long vertices = 0;          ///< vertices of all the geometry
  long drawCalls = 0;         ///< renderer calls that draw
  double blendedScreens = 0;  ///< blended fill on the screen, in whole screens
  /// The blended fill of each layer, in screens (indexed by FillLayer).
  double layerScreens[int(FillLayer::kCount)] = {};
  double glowScreens = 0;     ///< of all the blended fill, the soft glows' share, in screens
  double textureScreens = 0;  ///< of all the blended fill, copied textures' (labels), in screens
};

/// Draws frames and turns window events into input. Only the Runtime's game thread calls it.
class Presenter {
 public:
  /// Destroys through the interface.
  virtual ~Presenter() = default;
  /// Reads pending window, input and lifecycle events into the runtime (step 1 of a frame).
  virtual void pollEvents(Runtime& rt) = 0;
  /// Advances visual-only state (particles, trails, tweens) by `dt` real seconds.
  virtual void animate(Runtime& rt, float dt) = 0;
  /// Draws the active scene; physics-moved objects are placed between their last two steps.
  virtual void draw(Runtime& rt) = 0;
  /// Saves the last drawn frame as a PNG; false on failure.
  virtual bool screenshot(const std::string& path) = 0;
  /// Whether the screenshot asked for at a given frame (WindowOptions) failed to be written; any time.
  virtual bool screenshotFailed() const { return false; }
  /// What the last drawn frame sent to the renderer; zeros where nothing is drawn.
  virtual DrawStats lastDrawStats() const { return {}; }
  /// Keeps the renderer calls of the next drawn frame for replayBareFrame (benchmarks only).
  virtual void recordNextFrame() {}
  /// Makes the kept frame's renderer calls again, with nothing of the game around them, and
  /// presents; false when no frame was kept. Only while the scene it came from is still open.
  virtual bool replayBareFrame() { return false; }
  /// Whether the user closed the window.
  virtual bool closeRequested() const = 0;
  /// Room the system keeps at each screen edge (a notch, rounded corners), in window units; the
  /// HUD and the buttons keep clear of it. Any time; windows without such room keep 0.
  virtual void setSafeAreaInsets(float /*left*/, float /*top*/, float /*right*/, float /*bottom*/) {}
};

}  // namespace ld
