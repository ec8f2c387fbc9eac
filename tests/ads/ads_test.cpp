/*
 * Checks that the static Ads calls record each request and pass it to whichever provider is
 * installed. The default provider is seen through the runtime's logs, as a debug line and an "ad"
 * event; a provider put in its place is seen through its own call list, and then no "ad" event
 * appears. Provider and request list are static and outlive a test, so both are reset before
 * requests are made.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ads/ads.h"
#include "platform/core/runtime.h"

using namespace hf;
using ::testing::ElementsAre;

namespace {

class AdsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Ads::SetProvider(nullptr);
    Ads::ClearRequests();
    // The tests read both the captured events and the kept debug lines, so both are switched on
    // before the first request.
    rt_.logs().SetCapture(true);
    rt_.logs().SetKeepDebugLines(true);
  }
  // The installed provider may still point at a call list local to the finished test, so it is
  // dropped before another test runs.
  void TearDown() override { Ads::SetProvider(nullptr); }
  Runtime rt_;
};

TEST_F(AdsTest, TheDefaultProviderRecordsEachRequestInOrder) {
  Ads::ShowBanner();
  Ads::ShowInterstitial();
  Ads::ShowRewardedVideo();
  Ads::ShowBanner();

  EXPECT_THAT(Ads::requests(),
              ElementsAre(AdKind::Banner, AdKind::Interstitial, AdKind::Rewarded, AdKind::Banner));
  EXPECT_THAT(rt_.logs().debugLines(),
              ElementsAre("ad: banner", "ad: interstitial", "ad: rewarded", "ad: banner"));

  // The event log holds each request as an "ad" event right after its copied log line.
  std::vector<std::string> seq;
  for (const auto& e : rt_.logs().captured()) {
    if (e["type"] == "ad") seq.push_back("ad " + e["kind"].get<std::string>());
    if (e["type"] == "log") seq.push_back("log " + e["text"].get<std::string>());
  }
  EXPECT_THAT(seq, ElementsAre("log ad: banner", "ad banner", "log ad: interstitial", "ad interstitial",
                               "log ad: rewarded", "ad rewarded", "log ad: banner", "ad banner"));
  auto ads = rt_.logs().CapturedOfType("ad");
  ASSERT_EQ(ads.size(), 4u);
  EXPECT_TRUE(ads[0].contains("frame"));
  EXPECT_TRUE(ads[0].contains("t"));
}

class CountingProvider : public AdProvider {
 public:
  explicit CountingProvider(std::vector<std::string>* calls) : calls_(calls) {}
  void ShowBanner() override { calls_->push_back("banner"); }
  void ShowInterstitial() override { calls_->push_back("interstitial"); }
  void ShowRewardedVideo() override { calls_->push_back("rewarded"); }

 private:
  // Not owned: the list must outlive the provider's last request, since each one is pushed through
  // this pointer.
  std::vector<std::string>* calls_;
};

TEST_F(AdsTest, AReplacedProviderGetsTheRequestsAndNullRestoresTheDefault) {
  std::vector<std::string> calls;
  Ads::SetProvider(std::make_unique<CountingProvider>(&calls));
  Ads::ShowRewardedVideo();
  Ads::ShowInterstitial();
  EXPECT_THAT(calls, ElementsAre("rewarded", "interstitial"));
  // The "ad" event comes from the default provider, while requests() is filled whichever provider
  // is installed.
  EXPECT_TRUE(rt_.logs().CapturedOfType("ad").empty());
  EXPECT_THAT(Ads::requests(), ElementsAre(AdKind::Rewarded, AdKind::Interstitial));

  Ads::SetProvider(nullptr);
  Ads::ShowBanner();
  // Still two: the banner went to the restored default provider.
  EXPECT_EQ(calls.size(), 2u);
  ASSERT_EQ(rt_.logs().CapturedOfType("ad").size(), 1u);
  EXPECT_EQ(rt_.logs().CapturedOfType("ad")[0]["kind"], "banner");
}

// Plain TEST, without the fixture, so that no Runtime exists here; the static state is reset by
// hand instead.
TEST(AdsWithoutRuntime, RequestsAreStillRecordedAndNothingFails) {
  Ads::SetProvider(nullptr);
  Ads::ClearRequests();
  Ads::ShowInterstitial();
  EXPECT_THAT(Ads::requests(), ElementsAre(AdKind::Interstitial));
}

}  // namespace
