#pragma once
// The default provider: shows nothing and records each request as a debug-log line ("ad: banner")
// and an event {"type":"ad","kind":"banner"}.
#include "platform/ads/ad_provider.h"

namespace hf {

class RecordingAdProvider : public AdProvider {
 public:
  void ShowBanner() override { Record(AdKind::Banner); }
  void ShowInterstitial() override { Record(AdKind::Interstitial); }
  void ShowRewardedVideo() override { Record(AdKind::Rewarded); }

 private:
  static void Record(AdKind kind);
};

}  // namespace hf
