// The phone's operating-system services (built only for the phone, not part of the desktop
// build): the share sheet through an intent, links through the system browser.
#include <SDL.h>
#include <SDL_system.h>
#include <jni.h>

#include "platform/os.h"
#include "platform/runtime.h"

namespace ld::os {

namespace {

/// The intent calls through JNI on the host activity. Every local reference it makes is
/// released when the seam goes.
class JniShareSeam : public ShareSeam {
 public:
  JniShareSeam()
      : env_(static_cast<JNIEnv*>(SDL_AndroidGetJNIEnv())),
        activity_(static_cast<jobject>(SDL_AndroidGetActivity())) {
    if (env_) intentClass_ = env_->FindClass("android/content/Intent");
  }
  ~JniShareSeam() override {
    if (!env_) return;
    for (jobject ref : {chooser_, intent_, static_cast<jobject>(intentClass_), activity_})
      if (ref) env_->DeleteLocalRef(ref);
  }
  bool ready() const { return env_ && activity_ && intentClass_; }

  void newIntent() override {
    jmethodID ctor = env_->GetMethodID(intentClass_, "<init>", "()V");
    intent_ = env_->NewObject(intentClass_, ctor);
  }
  void setAction(const std::string& constantName) override {
    jstring action = constant(constantName);
    jmethodID m = env_->GetMethodID(intentClass_, "setAction", "(Ljava/lang/String;)Landroid/content/Intent;");
    dropResult(env_->CallObjectMethod(intent_, m, action));
    env_->DeleteLocalRef(action);
  }
  void setType(const std::string& mimeType) override {
    jstring type = env_->NewStringUTF(mimeType.c_str());
    jmethodID m = env_->GetMethodID(intentClass_, "setType", "(Ljava/lang/String;)Landroid/content/Intent;");
    dropResult(env_->CallObjectMethod(intent_, m, type));
    env_->DeleteLocalRef(type);
  }
  void putExtra(const std::string& constantName, const std::string& value) override {
    jstring key = constant(constantName);
    jstring text = env_->NewStringUTF(value.c_str());
    jmethodID m = env_->GetMethodID(intentClass_, "putExtra",
                                    "(Ljava/lang/String;Ljava/lang/String;)Landroid/content/Intent;");
    dropResult(env_->CallObjectMethod(intent_, m, key, text));
    env_->DeleteLocalRef(text);
    env_->DeleteLocalRef(key);
  }
  void createChooser(const std::string& title) override {
    jstring t = env_->NewStringUTF(title.c_str());
    jmethodID m = env_->GetStaticMethodID(intentClass_, "createChooser",
                                          "(Landroid/content/Intent;Ljava/lang/CharSequence;)Landroid/content/Intent;");
    chooser_ = env_->CallStaticObjectMethod(intentClass_, m, intent_, t);
    env_->DeleteLocalRef(t);
  }
  void startActivity() override {
    jclass activityClass = env_->GetObjectClass(activity_);
    jmethodID m = env_->GetMethodID(activityClass, "startActivity", "(Landroid/content/Intent;)V");
    env_->CallVoidMethod(activity_, m, chooser_);
    env_->DeleteLocalRef(activityClass);
  }

 private:
  /// The value of a String constant of the intent class ("ACTION_SEND", "EXTRA_TEXT").
  jstring constant(const std::string& name) {
    jfieldID f = env_->GetStaticFieldID(intentClass_, name.c_str(), "Ljava/lang/String;");
    return static_cast<jstring>(env_->GetStaticObjectField(intentClass_, f));
  }
  void dropResult(jobject o) {
    if (o) env_->DeleteLocalRef(o);
  }
  JNIEnv* env_ = nullptr;
  jobject activity_ = nullptr;
  jclass intentClass_ = nullptr;
  jobject intent_ = nullptr;
  jobject chooser_ = nullptr;
};

class PhoneBackend : public Backend {
 public:
  void share(const std::string& subject, const std::string& text) override {
    JniShareSeam seam;
    if (!seam.ready()) {
      if (Runtime::hasCurrent()) Log::write("Share sheet unavailable");
      return;
    }
    ShareThroughSeam(seam, subject, text);
    JNIEnv* env = static_cast<JNIEnv*>(SDL_AndroidGetJNIEnv());
    if (env->ExceptionCheck()) {
      env->ExceptionClear();
      if (Runtime::hasCurrent()) Log::write("Share sheet failed to open");
    }
  }
  void openUrl(const std::string& url) override { SDL_OpenURL(url.c_str()); }
};

}  // namespace

/// The phone build compiles this file in place of sdl/os_desktop.cpp.
std::unique_ptr<Backend> CreateSystemBackend() { return std::make_unique<PhoneBackend>(); }

}  // namespace ld::os
