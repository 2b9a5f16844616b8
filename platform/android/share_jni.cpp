// The phone's operating-system services (built only for the phone, in place of
// sdl/os_desktop.cpp): the share sheet through an intent, links through the system browser.
#include <SDL.h>
#include <SDL_system.h>

#include "platform/android/jni_share_seam.h"
#include "platform/os.h"
#include "platform/runtime.h"

namespace ld::os {

namespace {

class PhoneBackend : public Backend {
 public:
  void share(const std::string& subject, const std::string& text) override {
    auto* env = static_cast<JNIEnv*>(SDL_AndroidGetJNIEnv());
    auto activity = static_cast<jobject>(SDL_AndroidGetActivity());
    JniShareResult result = ShareThroughJni(env, activity, subject, text);
    if (env && activity) env->DeleteLocalRef(activity);
    if (!Runtime::hasCurrent()) return;
    if (result == JniShareResult::Unavailable) Log::write("Share sheet unavailable");
    if (result == JniShareResult::Failed) Log::write("Share sheet failed to open");
  }
  void openUrl(const std::string& url) override { SDL_OpenURL(url.c_str()); }
};

}  // namespace

/// The phone build compiles this file in place of sdl/os_desktop.cpp.
std::unique_ptr<Backend> CreateSystemBackend() { return std::make_unique<PhoneBackend>(); }

}  // namespace ld::os
