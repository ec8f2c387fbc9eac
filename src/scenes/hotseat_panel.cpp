/*
 * Holds the choice in four fields that the setters change before calling Refresh, which first
 * brings the fields into line with each other and then redraws every control from them. Nothing
 * reaches the shared match settings until Start, so leaving the panel earlier keeps the previous
 * choice there.
 */
#include "scenes/hotseat_panel.h"

#include <algorithm>
#include <string>

#include "art/menu_art.h"
#include "battle/hotseat_plan.h"
#include "frontend/audio_manager.h"
#include "frontend/data_manager.h"
#include "frontend/scene_names.h"
#include "frontend/texts.h"
#include "platform/ads/ads.h"
#include "platform/core/game_object.h"
#include "platform/core/runtime.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace hf {

namespace {

constexpr Color kChosen{1.0f, 0.80f, 0.18f, 1}, kOther{0.22f, 0.55f, 0.95f, 1};
constexpr Color kFirstSide{0.30f, 0.78f, 0.28f, 1}, kOtherSide{0.92f, 0.28f, 0.22f, 1};
constexpr Color kInk{0.10f, 0.09f, 0.14f, 1};

void Look(const Ref<Image>& chip, Color c) {
  if (chip) chip->sprite = MenuArt::Chip(c);
}

}  // namespace

void HotseatPanel::OnStart() {
  // The last hot-seat choice of this run, if any; otherwise two people on the ground last chosen.
  if (const DataManager* dm = DataManager::instance.get()) {
    ground_ = dm->mapNum;
    // A stored count below the minimum means no hot-seat choice has been saved, so the defaults of
    // the fields stay.
    if (dm->hotseatPeople >= HotseatPlan::kMinPeople) {
      people_ = dm->hotseatPeople;
      sides_ = dm->hotseatSides;
      computers_ = dm->hotseatComputers;
    }
  }
  Refresh();
}

void HotseatPanel::SetPeople(int n) {
  PlayCue("switch");
  people_ = std::clamp(n, HotseatPlan::kMinPeople, HotseatPlan::kMaxPeople);
  Refresh();
}

void HotseatPanel::ToggleSide(int person) {
  // Refused before the cue plays, so a press that changes nothing is silent.
  if (person < 2 || person > people_) return;
  PlayCue("switch");
  // Persons count from 1 and the array from 0; the exclusive or swaps side 0 with side 1.
  sides_[static_cast<size_t>(person - 1)] ^= 1;
  Refresh();
}

void HotseatPanel::ChangeComputers(int delta) {
  PlayCue("switch");
  // May leave the range for a moment; Refresh clamps it before it is shown.
  computers_ += delta;
  Refresh();
}

void HotseatPanel::SetGround(int m) {
  PlayCue("switch");
  ground_ = std::clamp(m, 0, static_cast<int>(groundChips.size()) - 1);
  Refresh();
}

void HotseatPanel::Start() {
  PlayCue("click2");
  if (DataManager* dm = DataManager::instance.get()) {
    // The settings are written before the load is requested, so the battle finds the new choice.
    dm->mapNum = ground_;
    dm->hotseatPeople = people_;
    dm->hotseatSides = sides_;
    dm->hotseatComputers = computers_;
  }
  LoadScene(kBattleScene);
  Ads::ShowInterstitial();
}

void HotseatPanel::Refresh() {
  sides_[0] = 0;
  // Needs the first side already fixed, since the lower limit depends on the sides. The upper
  // limit is the tanks left over: with 7 allowed and 4 people, at most 3 computers.
  const int fewest = HotseatPlan::FewestComputers(people_, sides_);
  computers_ = std::clamp(computers_, fewest, HotseatPlan::kMaxTanks - people_);
  for (size_t i = 0; i < peopleChips.size(); ++i)
    Look(peopleChips[i], static_cast<int>(i) + HotseatPlan::kMinPeople == people_ ? kChosen : kOther);
  for (size_t k = 0; k < sideChips.size(); ++k) {
    // Hidden persons keep their side, so it returns when the count goes up again.
    const bool plays = static_cast<int>(k) < people_;
    if (sideChips[k]) sideChips[k]->gameObject()->SetActive(plays);
    Look(sideChips[k], sides_[k] ? kOtherSide : kFirstSide);
    if (k < sideLabels.size() && sideLabels[k])
      sideLabels[k]->text = std::to_string(k + 1) + " " + Texts::Get(sides_[k] ? "side_b" : "side_a");
  }
  if (computersText) computersText->text = std::to_string(computers_);
  for (size_t m = 0; m < groundChips.size(); ++m) {
    const bool on = static_cast<int>(m) == ground_;
    Look(groundChips[m], on ? kChosen : kOther);
    if (m < groundLabels.size() && groundLabels[m]) groundLabels[m]->color = on ? kInk : Color::White();
  }
}

}  // namespace hf
