// The browser's operating-system services: the phone's share sheet where the browser has one,
// else the clipboard with the desktop's notice; links open in a new tab.
#include <emscripten.h>

#include "platform/os.h"
#include "platform/runtime.h"

namespace ld::os {

namespace {

constexpr float kNoticeSeconds = 2.5f;

class WebBackend : public Backend {
 public:
  void share(const std::string& subject, const std::string& text) override {
    const std::string clip = subject + "\n" + text;
    // The answer comes later, from a promise: ld_web_share_result shows the notice then.
    EM_ASM({ Module.ldWeb.share(UTF8ToString($0), UTF8ToString($1)); }, subject.c_str(), clip.c_str());
  }
  void openUrl(const std::string& url) override {
    EM_ASM({ Module.ldWeb.openUrl(UTF8ToString($0)); }, url.c_str());
  }
};

}  // namespace

std::unique_ptr<Backend> CreateSystemBackend() { return std::make_unique<WebBackend>(); }

}  // namespace ld::os

/// Page side of a share: 0 shared (or the sheet closed), 1 copied to the clipboard, 2 neither.
extern "C" EMSCRIPTEN_KEEPALIVE void ld_web_share_result(int code) {
  if (code == 1) ld::os::Notice::show("Invitation copied to the clipboard", ld::os::kNoticeSeconds);
  else if (code == 2) ld::os::Notice::show("Could not copy the invitation", ld::os::kNoticeSeconds);
}
