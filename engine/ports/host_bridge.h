#pragma once

#include <cstdint>
#include <optional>

namespace dusk {

// What the game can ask of the platform around it. The platform does the work (adverts, the
// store page, the share sheet, game services, the exit dialog); the game never waits for it
// and hears nothing back. Each value is one thing a host may or may not offer.
enum class HostService : std::uint8_t {
  kHideBannerAdvert,
  kShowBannerAdvert,
  kFullscreenAdvert,
  kPreloadFullscreenAdvert,
  kShareApp,
  kRateApp,
  kMoreGames,
  kGameDescription,
  kPlayphoneLeaderboard,
  kPlayphoneSubmitScore,
  kExitDialog,
  kChartboostFullscreenAdvert,
  kChartboostMoreApps,
  kChartboostVideoAdvert,
  kAdcolonyRewardedVideo,
  kAppnextVideoAdvert,
  kBoardView,
  kVideoAdvert,
  kLeaderboards,
  kShareOnTwitter,
  kShareOnFacebook,
  kSignedInQuery,
  kSignIn,
  kSignOut,
  kSubmitScore,
  kUnlockAchievement,
  kIncrementAchievement,
  kAchievements,
  kLeaderboard,
};
inline constexpr int kHostServiceCount = static_cast<int>(HostService::kLeaderboard) + 1;

// The host's side of those services. Every call returns at once.
class HostBridge {
 public:
  virtual ~HostBridge() = default;
  // Asks for one service; `score` goes with kSubmitScore. Returns false, with nothing done,
  // when this host does not offer the service.
  virtual bool request(HostService service, std::optional<std::int64_t> score = std::nullopt) = 0;
};

// A host that offers nothing.
class NullHostBridge final : public HostBridge {
 public:
  bool request(HostService, std::optional<std::int64_t>) override { return false; }
};

}  // namespace dusk
