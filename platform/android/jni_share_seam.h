#pragma once
// The share sheet's intent, made through JNI on any JNIEnv: the phone's, or a desktop JVM's in
// the tests. No SDL here, so every build compiles it against the JDK's JNI header.
#include <jni.h>

#include <string>

#include "platform/os.h"

namespace ld::os {

/// The intent calls on the host activity. Once a Java call throws, the remaining calls do
/// nothing (JNI allows no calls while an exception is pending) and failed() tells.
class JniShareSeam final : public ShareSeam {
 public:
  /// A seam on `env` and the host `activity` (both may be null: then ready() is false). The
  /// activity stays the caller's; the seam releases every local reference it makes itself.
  JniShareSeam(JNIEnv* env, jobject activity);
  ~JniShareSeam() override;
  JniShareSeam(const JniShareSeam&) = delete;
  JniShareSeam& operator=(const JniShareSeam&) = delete;

  /// Whether there is an environment, an activity and the intent class to share with.
  bool ready() const { return env_ && activity_ && intentClass_; }
  /// Whether a call threw (the exception is still pending for the caller to clear).
  bool failed() const { return failed_; }

  void newIntent() override;
  void setAction(const std::string& constantName) override;
  void setType(const std::string& mimeType) override;
  void putExtra(const std::string& constantName, const std::string& value) override;
  void createChooser(const std::string& title) override;
  void startActivity() override;

 private:
  bool usable();
  jstring constant(const std::string& name);
  jmethodID method(jclass cls, const char* name, const char* signature, bool isStatic = false);
  void drop(jobject o);

  JNIEnv* env_ = nullptr;
  jobject activity_ = nullptr;
  jclass intentClass_ = nullptr;
  jobject intent_ = nullptr;
  jobject chooser_ = nullptr;
  bool failed_ = false;
};

/// How a share through JNI went.
enum class JniShareResult {
  Shared,       ///< the share sheet was asked to open
  Unavailable,  ///< no environment, activity or intent class
  Failed,       ///< a Java call threw (the exception was cleared)
};

/// Opens the share sheet for `subject` and `text` on `activity`. Call on the thread of `env`.
JniShareResult ShareThroughJni(JNIEnv* env, jobject activity, const std::string& subject,
                               const std::string& text);

}  // namespace ld::os
