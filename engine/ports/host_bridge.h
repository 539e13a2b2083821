#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace dusk {

// The Java host activity's static methods, reached by class path, name and JNI signature.
class HostBridge {
 public:
  virtual ~HostBridge() = default;
  // Calls a static void method; `long_arg` is passed when the signature takes a jlong.
  // Returns false, with nothing called, when the class or the method does not exist.
  virtual bool call_static_void(std::string_view class_path, std::string_view method,
                                std::string_view signature,
                                std::optional<std::int64_t> long_arg = std::nullopt) = 0;
};

// A host that has no methods at all.
class NullHostBridge final : public HostBridge {
 public:
  bool call_static_void(std::string_view, std::string_view, std::string_view,
                        std::optional<std::int64_t>) override {
    return false;
  }
};

}  // namespace dusk
