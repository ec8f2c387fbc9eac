#include "battle/game_over.h"

#include <string>

#include "battle/game.h"
#include "frontend/audio_manager.h"
#include "frontend/data_manager.h"
#include "frontend/person_names.h"
#include "frontend/scene_names.h"
#include "frontend/texts.h"
#include "platform/ads/ads.h"
#include "platform/core/game_object.h"
#include "platform/core/layers.h"
#include "platform/core/log.h"
#include "platform/core/runtime.h"
#include "platform/render/color.h"
#include "platform/ui/text.h"

namespace hf {

void GameOver::OnStart() {
  // The screen is meant to follow a battle. Opened on its own (from the command line) there is no
  // outcome to read: it says so in the log and shows a lost battle with no score rather than
  // reading a controller that is not there.
  Game* game = Game::instance.get();
  if (!game) Debug::Log("results screen opened without a battle: nothing to show");
  const bool won = game && game->isWin;
  battleScore_ = game ? game->GetScore() : 0;

  if (game && game->hotseat()) {
    // Several people: the winning side by its people, and each person's score. A hot-seat battle
    // is not one player's result, so the best score is left alone.
    PlayCue("win");
    ShowPeople(*game, won);
    Destroy(game->gameObject());
    Ads::ShowBanner();
    return;
  }
  if (won) {
    PlayCue("win");
    if (title) {
      title->text = "WIN";
      title->color = Color{0, 1, 0, 1};
    }
  } else {
    PlayCue("lose");
    if (title) {
      title->text = "LOSE";
      title->color = Color{1, 0, 0, 1};
    }
  }
  if (score) score->text = "score:" + std::to_string(battleScore_);
  if (game) {
    CountData();
    // From the end of this frame Game::instance reads as absent, so the next battle's controller
    // takes over.
    Destroy(game->gameObject());
  }
  Ads::ShowBanner();
}

void GameOver::ShowPeople(const Game& game, bool won) {
  if (title) {
    // The side that won, by its people; a side of computer tanks alone by what it is.
    const std::vector<int> winners = game.Winners(won);
    title->text = PersonNames::Winners(winners);
    title->color = Color{0, 1, 0, 1};
    title->fontSize = winners.size() > 1 ? kWinnersTitleSize : kPeopleTitleSize;
  }
  // One label per person in place of the single score, and no line under it.
  if (score) score->gameObject()->SetActive(false);
  if (killnum) killnum->gameObject()->SetActive(false);
  size_t i = 0;
  for (const Game::Person& p : game.people()) {
    if (i >= personScores.size()) break;
    Text* label = personScores[i++].get();
    if (!label) continue;
    label->text = PersonNames::Name(p.number) + Texts::Get("score_of") + std::to_string(p.score);
    label->gameObject()->SetActive(true);
  }
}

void GameOver::CountData() {
  if (!DataManager::instance) {
    Debug::Log("no match settings: the score is not offered as a best score");
    return;
  }
  DataManager::instance->SetMaxScore(battleScore_);
}

void GameOver::Leave(int scene) {
  StopCue("bgm1");
  PlayCue("click1");
  LoadScene(scene);
  Ads::ShowInterstitial();
}

void GameOver::BackHome() {
  // Home ends a run of hot-seat battles: the menu's own start is the single-player game again.
  if (DataManager::instance) DataManager::instance->hotseatPeople = 0;
  Leave(kMenuScene);
}

void GameOver::ReStart() { Leave(kBattleScene); }

}  // namespace hf
