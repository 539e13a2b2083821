/*
 * Gives native code a JNIEnv on whatever thread it runs, and turns a pending Java exception into
 * text. current_env() asks the VM first and attaches only a thread it does not know, leaving the
 * VM in a thread-local so that the thread's exit detaches it. take_exception() works on such an
 * env and clears before it calls back into Java.
 */
#include "hosts/android/jni_env.h"

namespace dusk::android {

namespace {

// Detaches, at thread exit, a thread that current_env() had to attach.
struct AttachedThread {
  JavaVM* vm = nullptr;
  ~AttachedThread() {
    // Null unless current_env() attached this thread, so one that was attached by other means
    // stays attached.
    if (vm) vm->DetachCurrentThread();
  }
};
thread_local AttachedThread attached_thread;

}  // namespace

JNIEnv* current_env(JavaVM* vm, Log& log) {
  if (!vm) return nullptr;
  JNIEnv* env = nullptr;
  const jint got = vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_4);
  if (got == JNI_OK) return env;
  // Other codes, such as an unsupported JNI version, are not cured by attaching.
  if (got != JNI_EDETACHED) return nullptr;
  JavaVMAttachArgs args{JNI_VERSION_1_4, const_cast<char*>("duskledger native"), nullptr};
#if defined(__ANDROID__)
  const jint attached = vm->AttachCurrentThread(&env, &args);
#else
  const jint attached = vm->AttachCurrentThread(reinterpret_cast<void**>(&env), &args);
#endif
  if (attached != JNI_OK) {
    log_format(log, "jni: cannot attach this thread to the Java VM (%d)", static_cast<int>(attached));
    return nullptr;
  }
  attached_thread.vm = vm;
  return env;
}

std::string take_exception(JNIEnv* env) {
  jthrowable thrown = env->ExceptionOccurred();
  // Must come before the calls below: most JNI functions may not run with an exception pending.
  // The local reference keeps the throwable usable.
  env->ExceptionClear();
  std::string text = "an exception";
  if (!thrown) return text;
  jclass cls = env->GetObjectClass(thrown);
  const jmethodID to_string = env->GetMethodID(cls, "toString", "()Ljava/lang/String;");
  if (to_string) {
    auto str = static_cast<jstring>(env->CallObjectMethod(thrown, to_string));
    if (env->ExceptionCheck()) {
      env->ExceptionClear();
    } else if (str) {
      if (const char* utf = env->GetStringUTFChars(str, nullptr)) {
        text = utf;
        env->ReleaseStringUTFChars(str, utf);
      } else {
        env->ExceptionClear();
      }
    }
    if (str) env->DeleteLocalRef(str);
  } else {
    env->ExceptionClear();
  }
  // On a thread attached from native code no return to Java frees local references, so they would
  // pile up until it detaches.
  env->DeleteLocalRef(cls);
  env->DeleteLocalRef(thrown);
  return text;
}

}  // namespace dusk::android
