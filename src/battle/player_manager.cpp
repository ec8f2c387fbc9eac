#include "battle/player_manager.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "battle/game.h"
#include "battle/hotseat_plan.h"
#include "battle/my_camera.h"
#include "battle/player.h"
#include "battle/robot.h"
#include "battle/tank.h"
#include "frontend/audio_manager.h"
#include "frontend/data_manager.h"
#include "platform/core/game_object.h"
#include "platform/core/layers.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/runtime.h"
#include "platform/core/time.h"
#include "platform/physics/physics2d.h"
#include "platform/physics/physics_types.h"
#include "platform/physics/rigidbody2d.h"
#include "platform/render/camera.h"

namespace hf {

namespace {

const Quat kFacingLeft = Quat::AngleAxis(180, Vec3{0, 1, 0});
constexpr float kLateCheckEvery = 0.1f;  // seconds between looks at a tank still falling

struct Standing {
  bool grounded = false;
  bool moving = false;
};

// Where a tank stands, added to a standing report's list of tanks.
Standing StandingOf(const GameObject& o, nlohmann::json& tanks) {
  // A tank stands on the ground when the ground lies just below its centre: half its height and
  // a margin for a lean. From inside the ground a ray meets no surface, so a tank that sank does
  // not count.
  constexpr float kStandingReach = 0.8f;
  const auto* tank = o.GetComponent<Tank>();
  const auto* body = o.GetComponent<Rigidbody2D>();
  const Vec3 p = o.transform().position();
  Standing s;
  s.grounded =
      static_cast<bool>(Physics2D::Raycast(p.xy(), Vec2{0, -1}, kStandingReach, Layers::GetMask({"Ground"})));
  s.moving = body && body->velocity().Length() > PlayerManager::kAtRestSpeed;
  tanks.push_back({{"tank", tank ? tank->rosterIndex : -1},
                   {"layer", Layers::LayerToName(o.layer)},
                   {"x", p.x},
                   {"y", p.y},
                   {"grounded", s.grounded},
                   {"moving", s.moving}});
  return s;
}

// Every tank's state, to the bit, in one number (hex): where it is and how it is turned, its
// body's speeds, its gun and its resources. Two runs of one battle (the desktop and the page, a
// battle and its replay) agree on it at each turn's start or have parted somewhere before.
std::string RosterStateHash(const std::vector<Ref<GameObject>>& players) {
  uint64_t h = 1469598103934665603ull;
  auto mix = [&h](float v) {
    uint32_t bits = 0;
    std::memcpy(&bits, &v, sizeof bits);
    for (int i = 0; i < 4; ++i) h = (h ^ ((bits >> (8 * i)) & 0xFFu)) * 1099511628211ull;
  };
  for (const Ref<GameObject>& p : players) {
    if (!p) continue;
    const Transform& t = p->transform();
    const Vec3 at = t.position();
    const Quat q = t.rotation();
    for (float v : {at.x, at.y, at.z, q.x, q.y, q.z, q.w}) mix(v);
    if (auto* rb = p->GetComponent<Rigidbody2D>()) {
      const Vec2 v = rb->velocity();
      for (float f : {v.x, v.y, rb->angularVelocity()}) mix(f);
    }
    if (auto* tank = p->GetComponent<Tank>()) {
      for (float f : {static_cast<float>(tank->GetHealth()), tank->GetEnergy(), tank->GetMagic(), tank->GetPower(),
                      static_cast<float>(tank->GetFx())})
        mix(f);
      if (Transform* gun = tank->GetGunTurnPoint()) {
        const Quat g = gun->rotation();
        for (float f : {g.x, g.y, g.z, g.w}) mix(f);
      }
    }
  }
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(h));
  return text;
}

}  // namespace

void PlayerManager::OnCreate() {
  Time::SetTargetFrameRate(60);
  ClaimSingleton(instance, this);  // each battle scene has its own: never kept across loads
}

void PlayerManager::OnStart() {
  if (instance.get() != this) return;  // a newcomer on its way out builds no roster
  playerNum_ = 4;
  if (DataManager::instance) playerNum_ = DataManager::instance->playerNum;
  if (DataManager::instance && DataManager::instance->hotseat()) {
    const DataManager& dm = *DataManager::instance;
    const HotseatPlan plan = HotseatPlan::Make(dm.hotseatPeople, dm.hotseatSides, dm.hotseatComputers);
    playerNum_ = plan.tanks;
    personAt_ = plan.personAt;
  }
  players.push_back(player);
  if (player)
    if (auto* t = player->GetComponent<Tank>()) t->rosterIndex = 0;
  if (!personAt_.empty() && player) MakePerson(player.get(), personAt_[0]);
  CreateBot();
  if (!personAt_.empty()) {
    nlohmann::json people = nlohmann::json::array();
    for (size_t place = 0; place < players.size(); ++place)
      if (place < personAt_.size() && personAt_[place] > 0 && players[place])
        people.push_back({{"person", personAt_[place]},
                          {"tank", static_cast<int>(place)},
                          {"layer", Layers::LayerToName(players[place]->layer)}});
    Events::Emit("hotseat", {{"people", people}, {"tanks", playerNum_}});
  }
  Invoke(&PlayerManager::ReportStanding, kSettleTime);
  BeginRound();
}

void PlayerManager::CreateBot() {
  const int n = playerNum_ - 1;
  Debug::Log(std::to_string(n));
  int e = 0, f = 0;
  for (int i = 0; i < n; ++i) {
    GameObject* copy = nullptr;
    // In a hot-seat battle a place a person plays takes the same place's tank of the Player kind.
    const size_t place = players.size();
    const int person = place < personAt_.size() ? personAt_[place] : 0;
    if (i % 2 == 0) {
      const auto& list = person > 0 ? personEnemys : enemys;
      if (static_cast<size_t>(e) >= list.size() || !list[e]) {
        Debug::Log("no enemy template " + std::to_string(e) + " for " + std::to_string(n) + " computer tanks");
        break;
      }
      copy = Instantiate(list[e], Vec3{16.0f - 3.0f * e, 4, 0}, kFacingLeft);
      ++e;
    } else {
      const auto& list = person > 0 ? personFirends : firends;
      if (static_cast<size_t>(f) >= list.size() || !list[f]) {
        Debug::Log("no ally template " + std::to_string(f) + " for " + std::to_string(n) + " computer tanks");
        break;
      }
      // No ally at x = -12: the human's tank stands there.
      float x = f == 0 ? 3.0f * f - 15.0f : 3.0f * f - 12.0f;
      copy = Instantiate(list[f], Vec3{x, 4, 0}, Quat{});
      ++f;
    }
    if (person > 0) MakePerson(copy, person);
    if (auto* t = copy->GetComponent<Tank>()) t->rosterIndex = static_cast<int>(players.size());
    players.push_back(copy);
  }
  // The turn order is taken modulo the roster's length; keep the two equal when the scene could
  // not give what was asked for (or was asked for fewer than one tank).
  if (playerNum_ != static_cast<int>(players.size())) {
    Debug::Log("asked for " + std::to_string(playerNum_) + " tanks, the battle has " +
               std::to_string(players.size()));
    playerNum_ = static_cast<int>(players.size());
  }
}

void PlayerManager::MakePerson(GameObject* copy, int person) {
  auto* tank = copy->GetComponent<Tank>();
  if (!tank) return;
  tank->person = person;
  // One device, one set of controls: every person's tank reads the same joystick, shows the same
  // guide and fills the same power bar, each only in its own turn.
  auto* human = player ? player->GetComponent<Player>() : nullptr;
  auto* mine = copy->GetComponent<Player>();
  if (human && mine && mine != human) {
    mine->joystick = human->joystick;
    mine->Guidelines = human->Guidelines;
    mine->powerBar = human->powerBar;
  }
  if (Game::instance) Game::instance->AddPerson(tank);
}

void PlayerManager::BeginRound() {
  GameObject* t = nullptr;
  for (;;) {
    Debug::Log("第" + std::to_string(round_) + "回合");
    if (players.empty()) {
      // Every tank went at once: end the battle as the side check would, and pick no one.
      CheckPlayer();
      return;
    }
    int idx = round_ % playerNum_;
    t = players[static_cast<size_t>(idx)].get();
    // A wreck whose object has not gone yet counts as destroyed: given the turn, it would be
    // removed before it could fire, and no next round would ever be asked for.
    if (!Gone(players[static_cast<size_t>(idx)])) break;
    players.erase(players.begin() + idx);
    playerNum_ = static_cast<int>(players.size());
  }

  CheckPlayer();  // if it ends the battle, the turn below is still handed out

  auto* tank = t->GetComponent<Tank>();
  nlohmann::json line = {{"round", round_},
                         {"tank", tank ? tank->rosterIndex : -1},
                         {"layer", Layers::LayerToName(t->layer)},
                         {"kind", t->GetComponent<Robot>() ? "Robot" : "Player"}};
  if (tank && tank->person > 0) line["person"] = tank->person;
  line["state"] = RosterStateHash(players);
  Events::Emit("round", line);
  if (tank) tank->GetAction();
  if (Camera* main = Camera::main())
    if (auto* follow = main->gameObject()->GetComponent<MyCamera>()) follow->ChangePlayer(&t->transform(), true);

  round_ = round_ + 1;
  if (round_ % 5 == 0) {
    CreatePlane();
    PlayCue("plane");
  }
}

void PlayerManager::CheckPlayer() {
  bool havePlayer = false, haveEnemy = false;
  for (const auto& entry : players) {
    if (Gone(entry)) continue;
    const std::string side = Layers::LayerToName(entry->layer);
    if (side == "Player") havePlayer = true;
    if (side == "Enemy") haveEnemy = true;
  }
  if (!Game::instance) return;
  // Won when no enemy is left, lost when the human's side is gone; when both went at once the
  // loss stands. One call, so the battle ends once.
  if (!haveEnemy || !havePlayer) Game::instance->GameOver(havePlayer);
}

void PlayerManager::CreatePlane() {
  float v = Random::Value();
  Vec3 at = v < 0.5f ? Vec3{-20, 4, 0} : Vec3{20, 4, 0};
  if (!plane) return;
  Instantiate(plane, at, v < 0.5f ? Quat{} : kFacingLeft);
  Events::Emit("plane", {{"x", at.x}});
}

void PlayerManager::ReportStanding() {
  nlohmann::json tanks = nlohmann::json::array();
  settling_.clear();
  for (const auto& entry : players) {
    if (!entry) continue;
    const Standing s = StandingOf(*entry, tanks);
    if (!s.grounded && s.moving) settling_.push_back(entry);
  }
  Events::Emit("standing", {{"tanks", tanks}});
  lateChecks_ = 0;
  if (!settling_.empty()) Invoke(&PlayerManager::ReportLateStanding, kLateCheckEvery);
}

void PlayerManager::ReportLateStanding() {
  ++lateChecks_;
  const bool timeUp = static_cast<float>(lateChecks_) * kLateCheckEvery >= kLateSettleTime;
  nlohmann::json tanks = nlohmann::json::array();
  bool falling = false;
  for (const auto& entry : settling_) {
    if (!entry) continue;  // gone meanwhile: the battle's own events tell how
    const Standing s = StandingOf(*entry, tanks);
    falling |= !s.grounded && s.moving;
  }
  if (falling && !timeUp) {
    Invoke(&PlayerManager::ReportLateStanding, kLateCheckEvery);
    return;
  }
  settling_.clear();
  Events::Emit("standing", {{"late", true}, {"tanks", tanks}});
}

void PlayerManager::WaitForRound(float s) {
  ++pendingRounds_;
  Invoke(
      [this] {
        --pendingRounds_;
        BeginRound();
      },
      s);
}

bool PlayerManager::Gone(const Ref<GameObject>& entry) {
  if (!entry) return true;
  const Tank* tank = entry->GetComponent<Tank>();
  return tank && tank->wrecked();
}

}  // namespace hf
