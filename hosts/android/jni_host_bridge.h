#pragma once

#include <jni.h>

#include <cstdint>
#include <optional>
#include <string>

#include "engine/ports/host_bridge.h"
#include "engine/ports/log.h"

namespace dusk::android {

// The host bridge over JNI: each service is a static void method (java_methods.h) of the one
// host class that JNI_OnLoad looked up. On Android, FindClass on the GL thread goes through
// the system class loader and cannot see the app's classes, so the class is never looked up
// here, only its methods.
//
// Supports the two signatures the table uses, "()V" and "(J)V". A missing method (or class)
// clears the NoSuchMethodError and answers false; a Java exception thrown by the host is
// logged and cleared, so the caller always comes back with no exception pending.
class JniHostBridge final : public HostBridge {
 public:
  // `host_class` is a global reference (or null when the class was missing at load time).
  JniHostBridge(JavaVM* vm, jclass host_class, std::string class_path, Log& log);

  bool request(HostService service, std::optional<std::int64_t> score = std::nullopt) override;

 private:
  JavaVM* vm_;
  jclass host_class_;
  std::string class_path_;
  Log& log_;
  bool reported_no_class_ = false;
};

}  // namespace dusk::android
