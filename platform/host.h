#pragma once
// Who owns the loop: the desktop runs it in a plain loop, the browser calls one iteration per
// animation frame. The application hands its init / event / iterate / quit steps to the host.
#include <functional>
#include <string>

namespace ld::host {

/// The application's steps, in the order the host calls them.
struct Loop {
  std::function<bool()> init;     ///< once, before the first frame; false ends the run at once
  std::function<bool()> event;    ///< before each frame: whether the run goes on
  std::function<void()> iterate;  ///< one frame
  std::function<bool()> quit;     ///< once, after the last frame (or a failed init); false when it failed
};

/// Runs `loop` to its end and returns 0, or 1 when init or quit failed. In the browser it returns at once
/// and the page's animation frames drive the loop (stored files are read before init). Main thread.
int Run(Loop loop);

/// Whether the host times the frames itself (the browser's animation frames), so the application
/// must not wait between them. Any thread.
bool PacesFrames();

/// Whether the host always has a screen to draw on (a browser page), so no display needs
/// looking for. Any thread.
bool HasScreen();

/// Answers a page's test commands with printed text: `text` in, lines out. Set it before Run;
/// hosts without a page ignore it.
void SetScriptHandler(std::function<std::string(const std::string& text)> handler);

}  // namespace ld::host
