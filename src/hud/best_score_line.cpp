#include "hud/best_score_line.h"

#include <algorithm>
#include <string>

#include "battle/game.h"
#include "frontend/data_manager.h"
#include "frontend/texts.h"
#include "platform/core/game_object.h"
#include "platform/ui/text.h"

namespace hf {

void BestScoreLine::OnStart() {
  // A hot-seat battle has no part in the best score: the line says nothing after one.
  if (Game::instance && Game::instance->hotseat()) {
    if (best) best->gameObject()->SetActive(false);
    if (newRecord) newRecord->gameObject()->SetActive(false);
    return;
  }
  const int before = DataManager::instance ? DataManager::instance->GetMaxScore() : 0;
  const int score = Game::instance ? Game::instance->GetScore() : 0;
  // The record moves only on a strictly higher score.
  const bool beaten = Game::instance && DataManager::instance && score > before;
  if (best) {
    best->text = Texts::Get("best") + std::to_string(std::max(before, score));
    // The line keeps room beside it for the mark only when there is one.
    if (!beaten) best->anchoredPosition.x = 0;
  }
  if (newRecord) {
    newRecord->text = Texts::Get("new_record");
    newRecord->gameObject()->SetActive(beaten);
  }
}

}  // namespace hf
