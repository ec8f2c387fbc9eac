#pragma once
// Where advertising requests go. A platform backend would show something; nothing is reported
// back to the game either way.
#include <string_view>

namespace hf {

enum class AdKind { Banner, Interstitial, Rewarded };

// "banner", "interstitial", "rewarded": the names used in the logs.
std::string_view AdKindName(AdKind kind);

class AdProvider {
 public:
  virtual ~AdProvider() = default;
  virtual void ShowBanner() = 0;
  virtual void ShowInterstitial() = 0;
  virtual void ShowRewardedVideo() = 0;
};

}  // namespace hf
