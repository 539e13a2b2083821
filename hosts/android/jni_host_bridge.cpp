#include "hosts/android/jni_host_bridge.h"

#include "engine/ports/log.h"
#include "hosts/android/jni_env.h"

namespace dusk::android {

JniHostBridge::JniHostBridge(JavaVM* vm, jclass host_class, std::string class_path, Log& log)
    : vm_(vm), host_class_(host_class), class_path_(std::move(class_path)), log_(log) {}

bool JniHostBridge::call_static_void(std::string_view class_path, std::string_view method, std::string_view signature,
                                     std::optional<std::int64_t> long_arg) {
  if (class_path != class_path_ || !host_class_) {
    if (!reported_no_class_) {
      log_format(log_, "host: class %.*s is not available; host calls are skipped", static_cast<int>(class_path.size()),
                 class_path.data());
      reported_no_class_ = true;
    }
    return false;
  }
  const bool takes_long = signature == "(J)V";
  if (!takes_long && signature != "()V") {
    log_format(log_, "host: cannot pass the arguments of %.*s %.*s", static_cast<int>(method.size()), method.data(),
               static_cast<int>(signature.size()), signature.data());
    return false;
  }
  JNIEnv* env = current_env(vm_, log_);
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
  if (env->ExceptionCheck()) log_format(log_, "host: %s threw %s; cleared", name.c_str(), take_exception(env).c_str());
  return true;
}

}  // namespace dusk::android
