#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/ports/host_bridge.h"
#include "engine/ports/log.h"
#include "hosts/android/java_methods.h"

namespace dusk::desktop {

// What a service does on a phone, for the player on the desktop, which has no ad networks,
// store or share sheet. `tell` services are the main menu's buttons: the player pressed
// something and should see why nothing opens; adverts come on their own and only log.
struct PhoneService {
  HostService service;
  std::string_view on_a_phone;
  bool tell;
};

inline constexpr PhoneService kPhoneServices[] = {
    {HostService::kRateApp, "opens the store page to rate the game", true},
    {HostService::kShareApp, "opens the share sheet with a link to the game", true},
    {HostService::kMoreGames, "opens the store's list of the studio's other games", true},
    {HostService::kVideoAdvert, "plays a video advert", true},
    {HostService::kFullscreenAdvert, "shows a full-screen advert", false},
    {HostService::kChartboostFullscreenAdvert, "shows a full-screen advert", false},
};

// Every service "exists" on the desktop: a call leaves a line in the log, in the trace's
// words (the phone's Java call), and then whatever the desktop does in the phone's place.
class DesktopHostBridge final : public HostBridge {
 public:
  explicit DesktopHostBridge(Log& log) : log_(log) {}

  // The main menu's Back key: the desktop asks whether to quit.
  std::function<void()> on_exit_dialog;
  // A service the player asked for; the text says what a phone would do.
  std::function<void(std::string_view on_a_phone)> on_service;

  bool request(HostService service, std::optional<std::int64_t> score) override {
    log_.write("host: " + android::describe_java_call(service, score) + " found");
    if (service == HostService::kExitDialog) {
      if (on_exit_dialog) on_exit_dialog();
      return true;
    }
    for (const PhoneService& s : kPhoneServices) {
      if (s.service != service) continue;
      log_.write("desktop: on a phone, " + std::string(android::java_method(service).name) + " " +
                 std::string(s.on_a_phone));
      if (s.tell && on_service) on_service(s.on_a_phone);
    }
    return true;
  }

 private:
  Log& log_;
};

}  // namespace dusk::desktop
