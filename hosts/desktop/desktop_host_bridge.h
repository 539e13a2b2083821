#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/host_bridge.h"
#include "engine/log.h"

namespace dusk::desktop {

// The desktop has no ad networks, stores or share sheets: every host method "exists" and a
// call only leaves a line in the log, in the trace's words.
class DesktopHostBridge final : public HostBridge {
 public:
  explicit DesktopHostBridge(Log& log) : log_(log) {}
  bool call_static_void(std::string_view /*class_path*/, std::string_view method, std::string_view signature,
                        std::optional<std::int64_t> long_arg) override {
    std::string line = "host: " + std::string(method) + " " + std::string(signature);
    if (long_arg) line += " " + std::to_string(*long_arg);
    line += " found";
    log_.write(line);
    return true;
  }

 private:
  Log& log_;
};

}  // namespace dusk::desktop
