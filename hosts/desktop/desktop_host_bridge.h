#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/ports/host_bridge.h"
#include "engine/ports/log.h"

namespace dusk::desktop {

// What a host method does on a phone, for the player on the desktop, which has no ad
// networks, store or share sheet. `tell` services are the main menu's buttons: the player
// pressed something and should see why nothing opens; adverts come on their own and only log.
struct PhoneService {
  std::string_view method;
  std::string_view on_a_phone;
  bool tell;
};

inline constexpr PhoneService kPhoneServices[] = {
    {"rateUs", "opens the store page to rate the game", true},
    {"shareApp", "opens the share sheet with a link to the game", true},
    {"moreGames", "opens the store's list of the studio's other games", true},
    {"displayVideoAds", "plays a video advert", true},
    {"showFullAd", "shows a full-screen advert", false},
    {"showChartboost_FULLAD", "shows a full-screen advert", false},
};

// Every host method "exists" on the desktop: a call leaves a line in the log, in the trace's
// words, and then whatever the desktop does in the phone's place.
class DesktopHostBridge final : public HostBridge {
 public:
  explicit DesktopHostBridge(Log& log) : log_(log) {}

  // The main menu's Back key ("extiDialog"): the desktop asks whether to quit.
  std::function<void()> on_exit_dialog;
  // A service the player asked for; the text says what a phone would do.
  std::function<void(std::string_view on_a_phone)> on_service;

  bool call_static_void(std::string_view /*class_path*/, std::string_view method, std::string_view signature,
                        std::optional<std::int64_t> long_arg) override {
    std::string line = "host: " + std::string(method) + " " + std::string(signature);
    if (long_arg) line += " " + std::to_string(*long_arg);
    line += " found";
    log_.write(line);
    if (method == "extiDialog") {
      if (on_exit_dialog) on_exit_dialog();
      return true;
    }
    for (const PhoneService& s : kPhoneServices) {
      if (s.method != method) continue;
      log_.write("desktop: on a phone, " + std::string(method) + " " + std::string(s.on_a_phone));
      if (s.tell && on_service) on_service(s.on_a_phone);
    }
    return true;
  }

 private:
  Log& log_;
};

}  // namespace dusk::desktop
