/*
 * Handles the menu's buttons by showing or hiding panels and writing the choices for the next
 * battle into DataManager, which outlives the scene load. A battle starts through LoadScene,
 * either straight from a button or at the end of the waiting routine. Panels, texts and the sound
 * manager may be absent, but DataManager's instance must exist before a ground or tank count is
 * chosen.
 */
#include "frontend/begin.h"

#include <string>

#include "frontend/audio_manager.h"
#include "frontend/data_manager.h"
#include "frontend/scene_names.h"
#include "frontend/texts.h"
#include "platform/ads/ads.h"
#include "platform/core/game_object.h"
#include "platform/core/random.h"
#include "platform/core/runtime.h"
#include "platform/ui/text.h"

namespace hf {

namespace {

void Show(const Ref<GameObject>& o, bool on) {
  if (o) o->SetActive(on);
}

}  // namespace

void Begin::OnStart() {
  GetSound();
  // Dropped with the menu's objects if the menu is left before then.
  Invoke(&Begin::PlayBannerAd, kBannerDelay);
}

void Begin::ChooseMap() {
  PlayCue("click2");
  Show(map_panel, true);
}

void Begin::StartGame(int mapNum) {
  PlayCue("click2");
  DataManager::instance->mapNum = mapNum;
  LoadScene(kBattleScene);  // the switch happens at the end of this frame
  Ads::ShowInterstitial();
}

void Begin::ChangePlayerNum(int playerNum) {
  PlayCue("switch");
  DataManager::instance->playerNum = playerNum;
}

// Leaves mapNum as it stands, so the battle gets the ground index last stored, or 0 if none was.
void Begin::MultiplayerStartGame() {
  PlayCue("click2");
  LoadScene(kBattleScene);
}

void Begin::OpenHotseat() {
  PlayCue("click2");
  Show(hotseat_panel, true);
}

void Begin::StopWaitingForPlayer() {
  // Ending the waiting routine is what calls the battle off, since its LoadScene is then never
  // reached.
  StopAllRoutines();
  Show(wait_panel, false);
}

void Begin::OpenInfo() {
  PlayCue("click1");
  Show(info_panel, true);
}

void Begin::OpenUser() {
  PlayCue("click1");
  Show(user_panel, true);
  if (maxScore_text)
    maxScore_text->text = Texts::Get("best_score") + std::to_string(DataManager::instance->GetMaxScore());
}

void Begin::SetSound() {
  if (AudioManager::instance) AudioManager::instance->ChangeSounds();
  GetSound();
}

void Begin::ClosePanel(GameObject* panel) {
  if (panel) panel->SetActive(false);
}

void Begin::AddCoin() { Ads::ShowRewardedVideo(); }

void Begin::GetSound() {
  if (sound_btn.size() < 2) return;
  // With no sound manager the off control is shown.
  if (AudioManager::instance && AudioManager::instance->GetHaveSound()) {
    Show(sound_btn[0], true);
    Show(sound_btn[1], false);
  } else {
    Show(sound_btn[0], false);
    Show(sound_btn[1], true);
  }
}

void Begin::PlayBannerAd() { Ads::ShowBanner(); }

Routine Begin::WaitingForPlayer() {
  Show(wait_panel, true);
  // The upper bound is excluded: 3 dots load the battle after 1.5 + 2 = 3.5 s, 9 dots after 6.5 s.
  const int s = Random::Range(3, 10);
  std::string text = Texts::Get("matching");
  for (int i = 0; i < s; ++i) {
    text += ".";
    if (wait_info) wait_info->text = text;
    co_await Wait(kStepWait);
  }
  if (wait_info) wait_info->text = Texts::Get("matched");
  co_await Wait(kFoundWait);
  LoadScene(kBattleScene);
  StopAllRoutines();
}

}  // namespace hf
