/*
 * Notes each advertising request in a list, then hands it to the current provider; both live in
 * one state made on first use. Changing the provider leaves the list alone.
 */
#include "platform/ads/ads.h"

#include "platform/ads/recording_ad_provider.h"

namespace hf {

namespace {

struct AdState {
  std::unique_ptr<AdProvider> provider = std::make_unique<RecordingAdProvider>();
  std::vector<AdKind> requests;
};

AdState& State() {
  static AdState state;
  return state;
}

}  // namespace

void Ads::ShowBanner() {
  State().requests.push_back(AdKind::Banner);
  State().provider->ShowBanner();
}

void Ads::ShowInterstitial() {
  State().requests.push_back(AdKind::Interstitial);
  State().provider->ShowInterstitial();
}

void Ads::ShowRewardedVideo() {
  State().requests.push_back(AdKind::Rewarded);
  State().provider->ShowRewardedVideo();
}

void Ads::SetProvider(std::unique_ptr<AdProvider> provider) {
  // A fresh default replaces null, so the Show methods can call the provider unchecked.
  State().provider = provider ? std::move(provider) : std::make_unique<RecordingAdProvider>();
}

// This refers to the live list, which later requests grow and ClearRequests empties.
const std::vector<AdKind>& Ads::requests() { return State().requests; }

void Ads::ClearRequests() { State().requests.clear(); }

}  // namespace hf
