/*
 * Turns a host service request into a static Java call on the calling thread. The table entry
 * gives the name and signature, the signature decides whether the score goes along, and the method
 * ID is looked up again on each request. False means no Java method was called; true means one
 * was, even if it threw.
 */
#include "hosts/android/jni_host_bridge.h"

#include <string_view>

#include "engine/ports/log.h"
#include "hosts/android/java_methods.h"
#include "hosts/android/jni_env.h"

namespace dusk::android {

JniHostBridge::JniHostBridge(JavaVM* vm, jclass host_class, std::string class_path, Log& log)
    : vm_(vm), host_class_(host_class), class_path_(std::move(class_path)), log_(log) {}

bool JniHostBridge::request(HostService service, std::optional<std::int64_t> score) {
  if (!host_class_) {
    // The class is fixed at construction, so one line per bridge says it all.
    if (!reported_no_class_) {
      log_format(log_, "host: class %s is not available; host calls are skipped", class_path_.c_str());
      reported_no_class_ = true;
    }
    return false;
  }
  const JavaMethod& method = java_method(service);
  const std::string_view signature = method.signature;
  const bool takes_long = signature == "(J)V";
  if (!takes_long && signature != "()V") {
    log_format(log_, "host: cannot pass the arguments of %s %s", method.name, method.signature);
    return false;
  }
  JNIEnv* env = current_env(vm_, log_);
  if (!env) return false;

  const jmethodID id = env->GetStaticMethodID(host_class_, method.name, method.signature);
  if (!id) {
    // NoSuchMethodError is pending; the game treats a missing method as a skipped call.
    env->ExceptionClear();
    log_format(log_, "host: %s %s missing", method.name, method.signature);
    return false;
  }
  // An absent score is sent as 0. The call is variadic, so the cast to jlong must match the J in
  // the signature.
  if (takes_long)
    env->CallStaticVoidMethod(host_class_, id, static_cast<jlong>(score.value_or(0)));
  else
    env->CallStaticVoidMethod(host_class_, id);
  if (env->ExceptionCheck()) log_format(log_, "host: %s threw %s; cleared", method.name, take_exception(env).c_str());
  return true;
}

}  // namespace dusk::android
