#include "battle/game.h"

#include <charconv>
#include <string>

#include <nlohmann/json.hpp>

#include "battle/tank.h"
#include "frontend/audio_manager.h"
#include "frontend/data_manager.h"
#include "frontend/scene_names.h"
#include "platform/ads/ads.h"
#include "platform/core/game_object.h"
#include "platform/core/layers.h"
#include "platform/core/log.h"
#include "platform/core/runtime.h"
#include "platform/core/time.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "shells/shell_buffs.h"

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
  auto* tank = player->gameObject()->GetComponent<Tank>();
  if (!tank) return;
  // Outside the human's turn a press buys nothing, so it costs nothing either.
  if (!tank->CanAction()) return;
  bool ok = tank->SetBulletBuff(buff);
  const ShellBuff* row = ShellBuffs::Find(buff);
  if (!row || !row->buttonSpendsCount) return;  // the special shells spend no count
  if (!ok) return;
  const auto index = static_cast<size_t>(ShellBuffs::IndexOf(buff));
  if (index >= buffButtons.size() || !buffButtons[index]) return;
  Button* button = buffButtons[index].get();
  button->interactable = false;
  Text* label = CountLabel(button);
  int count = 0;
  if (ReadCount(label, count)) label->text = std::to_string(count - 1);
  // The count spent is the person's own.
  if (Person* who = FindPerson(personInTurn_))
    if (index < who->buffCounts.size()) ReadCount(label, who->buffCounts[index]);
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

void Game::AddPerson(Tank* tank) {
  if (!tank) return;
  Person p;
  p.number = tank->person;
  p.tank = tank;
  p.layer = tank->gameObject()->layer;
  for (const auto& b : buffButtons) {
    int count = 0;
    if (!b || !ReadCount(CountLabel(b.get()), count)) count = 0;
    p.buffCounts.push_back(count);
  }
  people_.push_back(std::move(p));
}

Game::Person* Game::FindPerson(int number) {
  for (Person& p : people_)
    if (p.number == number) return &p;
  return nullptr;
}

void Game::BeginPersonTurn(Tank* tank) {
  Person* who = tank ? FindPerson(tank->person) : nullptr;
  if (!who) return;
  personInTurn_ = who->number;
  player = tank->transform();
  for (size_t i = 0; i < buffButtons.size() && i < who->buffCounts.size(); ++i) {
    Button* b = buffButtons[i].get();
    if (!b) continue;
    if (Text* label = CountLabel(b)) label->text = std::to_string(who->buffCounts[i]);
    // What the previous person used up says nothing about this person's buttons.
    b->interactable = who->buffCounts[i] >= 1;
  }
  if (score_text) score_text->text = "SCORE:" + std::to_string(who->score);
}

void Game::ReplenishBuffFor(GameObject* taker) {
  if (!hotseat()) {
    ReplenishBuff();
    return;
  }
  for (Person& p : people_) {
    if (!p.tank || p.tank->gameObject() != taker) continue;
    for (int& c : p.buffCounts) ++c;
    // On the buttons at once when the taker is the person in turn; enabled states wait for the
    // next turn, as with every crate.
    if (p.number == personInTurn_)
      for (size_t i = 0; i < buffButtons.size() && i < p.buffCounts.size(); ++i)
        if (Text* label = CountLabel(buffButtons[i].get())) label->text = std::to_string(p.buffCounts[i]);
    Events::Emit("refill", {{"person", p.number}});
    return;
  }
}

void Game::ScoreAgainst(int hitLayer, int add) {
  for (Person& p : people_) {
    if (p.layer == hitLayer) continue;
    p.score += add;
    if (p.number == personInTurn_ && score_text) score_text->text = "SCORE:" + std::to_string(p.score);
    Events::Emit("score", {{"add", add}, {"person", p.number}, {"score", p.score}});
  }
}

std::vector<int> Game::Winners(bool firstSideWon) const {
  std::vector<int> out;
  const int firstSide = Layers::NameToLayer("Player");
  for (const Person& p : people_)
    if ((p.layer == firstSide) == firstSideWon) out.push_back(p.number);
  return out;
}

void Game::ScoreOn(int layer, int add) {
  if (hotseat())
    ScoreAgainst(layer, add);
  else if (layer == Layers::NameToLayer("Enemy"))
    AddScore(add);
}

void Game::AddScore(int add) {
  score = score + add;
  if (score_text) score_text->text = "SCORE:" + std::to_string(score);
  Events::Emit("score", {{"add", add}, {"score", score}});
}

void Game::GameOver(bool result) {
  isWin = result;
  StopCue("bgm1");
  nlohmann::json line = {{"won", result}, {"score", score}};
  if (hotseat()) {
    line["people"] = nlohmann::json::array();
    for (const Person& p : people_) line["people"].push_back({{"person", p.number}, {"score", p.score}});
  }
  Events::Emit("gameover", line);
  LoadScene(kResultsScene);
}

void Game::BackHome() {
  // Home ends a run of hot-seat battles: the menu's own start is the single-player game again.
  if (DataManager::instance) DataManager::instance->hotseatPeople = 0;
  StopCue("bgm1");
  PlayCue("click1");
  if (instance) Destroy(instance->gameObject());
  LoadScene(kMenuScene);
  Ads::ShowInterstitial();
}

}  // namespace hf
