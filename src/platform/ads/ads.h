#pragma once
// Game-facing advertising requests. Nothing comes back: the game never waits on an advertisement.
#include <memory>
#include <vector>

#include "platform/ads/ad_provider.h"

namespace hf {

class Ads {
 public:
  static void ShowBanner();
  static void ShowInterstitial();
  static void ShowRewardedVideo();

  // Replaces the provider for the rest of the process; nullptr restores the recording default.
  static void SetProvider(std::unique_ptr<AdProvider> provider);
  // Every request made so far in this process, in order, whatever the provider (tests).
  static const std::vector<AdKind>& requests();
  static void ClearRequests();
};

}  // namespace hf
