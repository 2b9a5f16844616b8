// The phone's share seam in a real JVM, against stand-ins of the Java side (tests/android/java):
// the intent's calls arrive in order with their values and the chooser is started; a Java side
// that throws or lacks a method fails with one result and leaves no exception pending.
#include <gtest/gtest.h>
#include <jni.h>

#include <string>

#include "platform/android/jni_share_seam.h"

namespace {

using ld::os::JniShareResult;
using ld::os::ShareThroughJni;

// One JVM per process (a process may create only one), made on first use.
JNIEnv* Env() {
  static JNIEnv* env = [] {
    std::string classPath = std::string("-Djava.class.path=") + LD_JAVA_CLASSES;
    JavaVMOption option{classPath.data(), nullptr};
    JavaVMInitArgs args{};
    args.version = JNI_VERSION_1_8;
    args.nOptions = 1;
    args.options = &option;
    JavaVM* vm = nullptr;
    JNIEnv* e = nullptr;
    return JNI_CreateJavaVM(&vm, reinterpret_cast<void**>(&e), &args) == JNI_OK ? e : nullptr;
  }();
  return env;
}

// What the stand-ins wrote down since the last call.
std::string TakeLog(JNIEnv* env) {
  jclass intent = env->FindClass("android/content/Intent");
  jmethodID take = env->GetStaticMethodID(intent, "takeLog", "()Ljava/lang/String;");
  auto s = static_cast<jstring>(env->CallStaticObjectMethod(intent, take));
  const char* chars = env->GetStringUTFChars(s, nullptr);
  std::string out(chars);
  env->ReleaseStringUTFChars(s, chars);
  env->DeleteLocalRef(s);
  env->DeleteLocalRef(intent);
  return out;
}

jobject NewObject(JNIEnv* env, const char* cls, const char* signature, bool refuse = false) {
  jclass c = env->FindClass(cls);
  jmethodID ctor = env->GetMethodID(c, "<init>", signature);
  jobject o =
      std::string(signature) == "(Z)V" ? env->NewObject(c, ctor, jboolean(refuse)) : env->NewObject(c, ctor);
  env->DeleteLocalRef(c);
  return o;
}

class JniShare : public ::testing::Test {
 protected:
  void SetUp() override {
    env = Env();
    ASSERT_NE(env, nullptr) << "no JVM";
    TakeLog(env);
  }
  JNIEnv* env = nullptr;
};

TEST_F(JniShare, TheIntentIsMadeInOrderAndTheChooserStarted) {
  jobject activity = NewObject(env, "android/content/StandInActivity", "(Z)V");
  EXPECT_EQ(ShareThroughJni(env, activity, "My score", "I lasted 212 s"), JniShareResult::Shared);
  EXPECT_EQ(TakeLog(env),
            "new intent\n"
            "intent.setAction android.intent.action.SEND\n"
            "intent.setType text/plain\n"
            "intent.putExtra android.intent.extra.SUBJECT = My score\n"
            "intent.putExtra android.intent.extra.TEXT = I lasted 212 s\n"
            "createChooser intent \"Share Via\"\n"
            "new chooser\n"
            "startActivity chooser\n");
  EXPECT_FALSE(env->ExceptionCheck());
  env->DeleteLocalRef(activity);
}

TEST_F(JniShare, AJavaSideThatThrowsOrLacksAMethodFailsWithNothingPending) {
  struct Case {
    const char* name;
    jobject activity;
    JNIEnv* env;
    JniShareResult want;
  };
  const Case cases[] = {
      {"the activity refuses", NewObject(env, "android/content/StandInActivity", "(Z)V", true), env,
       JniShareResult::Failed},
      {"the activity has no startActivity", NewObject(env, "StrangeActivity", "()V"), env,
       JniShareResult::Failed},
      {"no activity", nullptr, env, JniShareResult::Unavailable},
      {"no environment", nullptr, nullptr, JniShareResult::Unavailable},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ShareThroughJni(c.env, c.activity, "s", "t"), c.want);
    EXPECT_FALSE(env->ExceptionCheck());
    if (c.activity) env->DeleteLocalRef(c.activity);
  }
}

}  // namespace
