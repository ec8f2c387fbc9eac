/*
 * One instance outlives scene loads, holding the battle settings in memory and the best score in
 * Settings.
 */
#include "frontend/data_manager.h"

#include "platform/core/runtime.h"
#include "platform/storage/settings.h"

namespace hf {

void DataManager::OnCreate() {
  ClaimSingleton(instance, this);
  DontDestroyOnLoad(gameObject());
}

void DataManager::OnStart() { playerNum = 4; }

void DataManager::SetMaxScore(int score) {
  const int best = Settings::GetInt(kScoreKey);
  // An equal score writes nothing.
  if (best < score) Settings::SetInt(kScoreKey, score);
}

int DataManager::GetMaxScore() const { return Settings::GetInt(kScoreKey); }

}  // namespace hf
