// The desktop's operating-system services: the share text goes to the clipboard (there is no
// share sheet on the desktop) with a notice saying so; links open in the system browser.
#include <SDL.h>

#include "platform/os.h"
#include "platform/runtime.h"

namespace ld::os {

namespace {

constexpr float kNoticeSeconds = 2.5f;

class DesktopBackend : public Backend {
 public:
  void share(const std::string& subject, const std::string& text) override {
    const std::string clip = subject + "\n" + text;
    if (SDL_SetClipboardText(clip.c_str()) == 0) {
      Notice::show("Invitation copied to the clipboard", kNoticeSeconds);
    } else {
      Notice::show("Could not copy the invitation", kNoticeSeconds);
      if (Runtime::hasCurrent()) Log::write(std::string("Clipboard unavailable: ") + SDL_GetError());
    }
  }
  void openUrl(const std::string& url) override {
    if (SDL_OpenURL(url.c_str()) != 0) {
      Notice::show(kLinkFailedNotice, kNoticeSeconds);
      if (Runtime::hasCurrent()) Log::write(std::string("Could not open the browser: ") + SDL_GetError());
    }
  }
};

}  // namespace

std::unique_ptr<Backend> CreateSystemBackend() { return std::make_unique<DesktopBackend>(); }

}  // namespace ld::os
