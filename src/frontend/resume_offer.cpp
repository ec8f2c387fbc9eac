/*
 * Two flags carry an offered battle from offer to request to pickup.
 */
#include "frontend/resume_offer.h"

namespace hf {

namespace {
bool g_offered = false;
bool g_requested = false;
}  // namespace

bool ResumeOffer::offered() { return g_offered; }
void ResumeOffer::Offer(bool on) { g_offered = on; }

void ResumeOffer::Request() {
  // A second press finds the offer withdrawn and does nothing.
  if (!g_offered) return;
  g_offered = false;
  g_requested = true;
}

bool ResumeOffer::TakeRequest() {
  const bool r = g_requested;
  g_requested = false;
  return r;
}

}  // namespace hf
