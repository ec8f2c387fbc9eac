/*
 * Turns the kind of a request into its name and reports it both as a log line and as an event.
 */
#include "platform/ads/recording_ad_provider.h"

#include <string>

#include "platform/core/log.h"

namespace hf {

std::string_view AdKindName(AdKind kind) {
  switch (kind) {
    case AdKind::Banner:
      return "banner";
    case AdKind::Interstitial:
      return "interstitial";
    case AdKind::Rewarded:
      return "rewarded";
  }
  // Reached only by a value outside the three enumerators.
  return "unknown";
}

void RecordingAdProvider::Record(AdKind kind) {
  const std::string name(AdKindName(kind));
  Debug::Log("ad: " + name);
  Events::Emit("ad", {{"kind", name}});
}

}  // namespace hf
