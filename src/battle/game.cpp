#include "battle/game.h"

#include <charconv>
#include <string>

#include <nlohmann/json.hpp>

#include "battle/player.h"
#include "frontend/audio_manager.h"
#include "frontend/data_manager.h"
#include "frontend/scene_names.h"
#include "platform/ads/ads.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/runtime.h"
#include "platform/core/time.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"

namespace hf {

namespace {

// A button's count lives in the text label among its children.
Text* CountLabel(Button* button) {
  return button ? button->gameObject()->GetComponentInChildren<Text>(true) : nullptr;
}

bool ReadCount(Text* label, int& out) {
  if (!label) return false;
  const std::string& s = label->text;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  if (ec != std::errc() || end != s.data() + s.size()) {
    Debug::Log("buff button count is not a whole number: \"" + s + "\"");
    return false;
  }
  return true;
}

}  // namespace

void Game::OnCreate() {
  Time::SetTargetFrameRate(60);
  ClaimSingleton(instance, this);
  // In every case: a newcomer that removes itself loses nothing by it.
  DontDestroyOnLoad(gameObject());
}

void Game::OnStart() {
  if (instance.get() != this) return;  // a newcomer on its way out shows nothing
  int m = DataManager::instance ? DataManager::instance->mapNum : 0;
  if (m >= 0 && static_cast<size_t>(m) < grounds.size() && grounds[m]) {
    grounds[m]->SetActive(true);
  } else if (!grounds.empty()) {
    Debug::Log("no ground for map " + std::to_string(m));
  }
  PlayCue("bgm1");
}

void Game::ButtonBuffClick(int buff) {
  if (!player) return;  // the human's tank is gone
  auto* tank = player->gameObject()->GetComponent<Player>();
  if (!tank) return;
  // Outside the human's turn a press buys nothing, so it costs nothing either.
  if (!tank->CanAction()) return;
  bool ok = tank->SetBulletBuff(buff);
  if (buff > 1) return;  // special shells spend no count
  if (!ok) return;
  if (buffButtons.empty() || !buffButtons[0]) return;
  Button* button = buffButtons[buff - 1].get();
  button->interactable = false;
  Text* label = CountLabel(button);
  int count = 0;
  if (ReadCount(label, count)) label->text = std::to_string(count - 1);
}

void Game::ButtonBuffActive() {
  for (const auto& b : buffButtons) {
    int count = 0;
    if (b && ReadCount(CountLabel(b.get()), count) && count >= 1) b->interactable = true;
  }
}

void Game::ReplenishBuff() {
  for (const auto& b : buffButtons) {
    Text* label = CountLabel(b.get());
    int count = 0;
    if (ReadCount(label, count)) label->text = std::to_string(count + 1);
  }
}

void Game::AddScore(int add) {
  score = score + add;
  if (score_text) score_text->text = "SCORE:" + std::to_string(score);
  Events::Emit("score", {{"add", add}, {"score", score}});
}

void Game::GameOver(bool result) {
  isWin = result;
  StopCue("bgm1");
  Events::Emit("gameover", {{"won", result}, {"score", score}});
  LoadScene(kResultsScene);
}

void Game::BackHome() {
  StopCue("bgm1");
  PlayCue("click1");
  if (instance) Destroy(instance->gameObject());
  LoadScene(kMenuScene);
  Ads::ShowInterstitial();
}

}  // namespace hf
