#include "hosts/android/jni_host_bridge.h"

#include "engine/log.h"

namespace dusk::android {

namespace {

// Detaches, at thread exit, a thread that current_env() had to attach.
struct AttachedThread {
  JavaVM* vm = nullptr;
  ~AttachedThread() {
    if (vm) vm->DetachCurrentThread();
  }
};
thread_local AttachedThread attached_thread;

}  // namespace

JniHostBridge::JniHostBridge(JavaVM* vm, jclass host_class, std::string class_path, Log& log)
    : vm_(vm), host_class_(host_class), class_path_(std::move(class_path)), log_(log) {}

JNIEnv* JniHostBridge::current_env() {
  if (!vm_) return nullptr;
  JNIEnv* env = nullptr;
  const jint got = vm_->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_4);
  if (got == JNI_OK) return env;
  if (got != JNI_EDETACHED) return nullptr;
  JavaVMAttachArgs args{JNI_VERSION_1_4, const_cast<char*>("duskledger native"), nullptr};
#if defined(__ANDROID__)
  const jint attached = vm_->AttachCurrentThread(&env, &args);
#else
  const jint attached = vm_->AttachCurrentThread(reinterpret_cast<void**>(&env), &args);
#endif
  if (attached != JNI_OK) {
    log_format(log_, "host: cannot attach this thread to the Java VM (%d)", static_cast<int>(attached));
    return nullptr;
  }
  attached_thread.vm = vm_;
  return env;
}

bool JniHostBridge::call_static_void(std::string_view class_path, std::string_view method,
                                     std::string_view signature, std::optional<std::int64_t> long_arg) {
  if (class_path != class_path_ || !host_class_) {
    if (!reported_no_class_) {
      log_format(log_, "host: class %.*s is not available; host calls are skipped",
                 static_cast<int>(class_path.size()), class_path.data());
      reported_no_class_ = true;
    }
    return false;
  }
  const bool takes_long = signature == "(J)V";
  if (!takes_long && signature != "()V") {
    log_format(log_, "host: cannot pass the arguments of %.*s %.*s", static_cast<int>(method.size()),
               method.data(), static_cast<int>(signature.size()), signature.data());
    return false;
  }
  JNIEnv* env = current_env();
  if (!env) return false;

  const std::string name(method), sig(signature);
  const jmethodID id = env->GetStaticMethodID(host_class_, name.c_str(), sig.c_str());
  if (!id) {
    // NoSuchMethodError is pending; the game treats a missing method as a skipped call.
    env->ExceptionClear();
    log_format(log_, "host: %s %s missing", name.c_str(), sig.c_str());
    return false;
  }
  if (takes_long)
    env->CallStaticVoidMethod(host_class_, id, static_cast<jlong>(long_arg.value_or(0)));
  else
    env->CallStaticVoidMethod(host_class_, id);
  if (env->ExceptionCheck()) report_exception(env, name);
  return true;
}

void JniHostBridge::report_exception(JNIEnv* env, const std::string& method) {
  jthrowable thrown = env->ExceptionOccurred();
  env->ExceptionClear();
  std::string text = "an exception";
  if (thrown) {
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
    env->DeleteLocalRef(cls);
    env->DeleteLocalRef(thrown);
  }
  log_format(log_, "host: %s threw %s; cleared", method.c_str(), text.c_str());
}

}  // namespace dusk::android
