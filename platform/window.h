#pragma once
// The desktop window and the sound device. Everything SDL stays in platform/sdl/*.cpp; the app
// only sees these factories and the engine's own Presenter and AudioBackend interfaces.
#include <memory>
#include <string>

#include "audio.h"
#include "presenter.h"

namespace ld {

/// How the desktop window opens; filled from the command line before the first frame.
struct WindowOptions {
  /// Window size in pixels.
  int width = 1280, height = 720;
  /// Opens full screen instead of in a window.
  bool fullscreen = false;
  /// Safe-area insets to start with, in window units (left, top, right, bottom): lets a desktop
  /// window stand in for a notched phone.
  float safeArea[4] = {0, 0, 0, 0};
  std::string title;           ///< the window's title
  std::string fontPath;        ///< "" = data/DejaVuSans.ttf next to the executable
  std::string screenshotPath;  ///< a PNG to save of frame `screenshotFrame`, or ""
  int screenshotFrame = -1;    ///< the frame (counted from 1) to save; -1 = none
};

/// Opens the game window; null with a one-line `error` when there is no display.
std::unique_ptr<Presenter> CreateWindowPresenter(const WindowOptions& opts, std::string& error);

/// Opens the sound device with the game's synthesised clips; null with `message` when there is
/// no audio device (the game then runs silent).
std::unique_ptr<AudioBackend> CreateMixerAudio(std::string& message);

/// Writes 8-bit RGBA pixels (`stride` bytes per row) as a PNG file; false with `error` on failure.
bool SaveScreenshotPng(const std::string& path, const unsigned char* rgba, int width, int height, int stride,
                       std::string& error);

}  // namespace ld
