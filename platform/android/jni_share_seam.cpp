// The intent calls through JNI: android.content.Intent's constructor, setAction, setType,
// putExtra and createChooser, then the activity's startActivity.
#include "platform/android/jni_share_seam.h"

namespace ld::os {

// Without an environment nothing is looked up and every handle stays null, so ready() is false and
// the steps below return early.
JniShareSeam::JniShareSeam(JNIEnv* env, jobject activity) : env_(env), activity_(activity) {
  if (!env_) return;
  intentClass_ = env_->FindClass("android/content/Intent");
  // A missing class leaves its exception pending. The null class makes ready() false, so
  // ShareThroughJni reports Unavailable rather than Failed and clears the exception itself.
  if (env_->ExceptionCheck()) {
    failed_ = true;
    intentClass_ = nullptr;
  }
}

JniShareSeam::~JniShareSeam() {
  if (!env_) return;
  // JNI allows DeleteLocalRef while an exception is pending, so this also works after a failed
  // call. The activity is left out because the caller owns it.
  for (jobject ref : {chooser_, intent_, static_cast<jobject>(intentClass_)})
    if (ref) env_->DeleteLocalRef(ref);
}

bool JniShareSeam::usable() {
  // Picks up an exception left by the previous step's Java call, so a throw in setType is noticed
  // when putExtra begins. Once set, failed_ is never reset.
  if (!failed_ && env_ && env_->ExceptionCheck()) failed_ = true;
  return ready() && !failed_;
}

jmethodID JniShareSeam::method(jclass cls, const char* name, const char* signature, bool isStatic) {
  jmethodID m =
      isStatic ? env_->GetStaticMethodID(cls, name, signature) : env_->GetMethodID(cls, name, signature);
  // An unknown method gives a null ID and a pending exception. An earlier failure also yields null
  // here, so callers skip their Java call.
  if (!m || env_->ExceptionCheck()) failed_ = true;
  return failed_ ? nullptr : m;
}

void JniShareSeam::drop(jobject o) {
  if (o) env_->DeleteLocalRef(o);
}

jstring JniShareSeam::constant(const std::string& name) {
  jfieldID f = env_->GetStaticFieldID(intentClass_, name.c_str(), "Ljava/lang/String;");
  if (!f || env_->ExceptionCheck()) {
    failed_ = true;
    return nullptr;
  }
  return static_cast<jstring>(env_->GetStaticObjectField(intentClass_, f));
}

void JniShareSeam::newIntent() {
  if (!usable()) return;
  if (jmethodID ctor = method(intentClass_, "<init>", "()V")) intent_ = env_->NewObject(intentClass_, ctor);
  if (!intent_) failed_ = true;
}

void JniShareSeam::setAction(const std::string& constantName) {
  if (!usable() || !intent_) return;
  jstring action = constant(constantName);
  // The Java setter returns the same intent under a new local reference; dropping that one leaves
  // intent_ valid.
  if (jmethodID m = method(intentClass_, "setAction", "(Ljava/lang/String;)Landroid/content/Intent;"))
    drop(env_->CallObjectMethod(intent_, m, action));
  drop(action);
}

void JniShareSeam::setType(const std::string& mimeType) {
  if (!usable() || !intent_) return;
  jstring type = env_->NewStringUTF(mimeType.c_str());
  if (jmethodID m = method(intentClass_, "setType", "(Ljava/lang/String;)Landroid/content/Intent;"))
    drop(env_->CallObjectMethod(intent_, m, type));
  drop(type);
}

void JniShareSeam::putExtra(const std::string& constantName, const std::string& value) {
  if (!usable() || !intent_) return;
  jstring key = constant(constantName);
  // The failed lookup left an exception pending, so no string may be created now; key is null and
  // needs no release.
  if (failed_) return;
  jstring text = env_->NewStringUTF(value.c_str());
  if (jmethodID m =
          method(intentClass_, "putExtra", "(Ljava/lang/String;Ljava/lang/String;)Landroid/content/Intent;"))
    drop(env_->CallObjectMethod(intent_, m, key, text));
  drop(text);
  drop(key);
}

void JniShareSeam::createChooser(const std::string& title) {
  if (!usable() || !intent_) return;
  jstring t = env_->NewStringUTF(title.c_str());
  // The chooser is a second intent wrapping intent_. It is kept in chooser_, which startActivity
  // requires, until the destructor releases it.
  if (jmethodID m =
          method(intentClass_, "createChooser",
                 "(Landroid/content/Intent;Ljava/lang/CharSequence;)Landroid/content/Intent;", true))
    chooser_ = env_->CallStaticObjectMethod(intentClass_, m, intent_, t);
  drop(t);
}

void JniShareSeam::startActivity() {
  if (!usable() || !chooser_) return;
  jclass activityClass = env_->GetObjectClass(activity_);
  if (jmethodID m = method(activityClass, "startActivity", "(Landroid/content/Intent;)V"))
    env_->CallVoidMethod(activity_, m, chooser_);
  drop(activityClass);
  // No later step would notice a throw from startActivity, so it is recorded here for failed().
  usable();
}

JniShareResult ShareThroughJni(JNIEnv* env, jobject activity, const std::string& subject,
                               const std::string& text) {
  JniShareResult result = JniShareResult::Unavailable;
  {
    JniShareSeam seam(env, activity);
    if (seam.ready()) {
      ShareThroughSeam(seam, subject, text);
      result = seam.failed() ? JniShareResult::Failed : JniShareResult::Shared;
    }
  }
  // Cleared only once the seam has released its references; a missing intent class throws too.
  if (env && env->ExceptionCheck()) {
    env->ExceptionClear();
    // Only Shared is downgraded: Unavailable must survive the exception of a missing class.
    if (result == JniShareResult::Shared) result = JniShareResult::Failed;
  }
  return result;
}

}  // namespace ld::os
