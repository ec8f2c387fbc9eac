#include "battle/game_over.h"

#include <string>

#include "battle/game.h"
#include "frontend/audio_manager.h"
#include "frontend/data_manager.h"
#include "frontend/scene_names.h"
#include "platform/ads/ads.h"
#include "platform/core/game_object.h"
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

void GameOver::BackHome() { Leave(kMenuScene); }

void GameOver::ReStart() { Leave(kBattleScene); }

}  // namespace hf
