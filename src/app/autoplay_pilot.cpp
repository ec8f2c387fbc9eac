#include "app/autoplay_pilot.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "battle/game.h"
#include "battle/player.h"
#include "battle/tank.h"
#include "frontend/data_manager.h"
#include "frontend/scene_names.h"
#include "hud/battle_watch.h"
#include "platform/core/layers.h"
#include "platform/core/portable_math.h"
#include "platform/core/random.h"
#include "platform/core/runtime.h"
#include "platform/core/screen.h"
#include "platform/input/input_injector.h"
#include "platform/input/input_system.h"
#include "platform/physics/physics2d.h"
#include "platform/physics/rigidbody2d.h"
#include "platform/ui/button.h"
#include "platform/ui/widget.h"
#include "shells/physics_util.h"
#include "shells/shell_buffs.h"

namespace hf {

namespace {

// Pointer ids, one per hand: never 0, which doubles as the mouse.
constexpr int kJoystickFinger = 1;
constexpr int kDragFinger = 2;
constexpr int kTapFinger = 3;
constexpr int kFireFinger = 4;

constexpr float kGunTolerance = 0.25f;    // degrees: laid when the barrel is this close
constexpr float kMaxTurnPerFrame = 4.5f;  // degrees a drag turns the gun in one frame
constexpr float kGunTurnPerPixel = 0.3f;  // the tank's gun turn per pixel of drag (axisY x 0.3)

float Degrees(Vec3 v) { return pm::Atan2(v.y, v.x) * 180.0f / std::numbers::pi_v<float>; }

float Wrap(float deg) {
  while (deg > 180) deg -= 360;
  while (deg <= -180) deg += 360;
  return deg;
}

Vec2 Centre(const Rect& r) { return {r.x + r.width * 0.5f, r.y + r.height * 0.5f}; }

}  // namespace

struct AutoplayPilot::State {
  enum class Phase { Idle, Settle, Drive, Buff, Aim, Charge, WaitShot };

  Runtime* rt = nullptr;
  int battles = 1;
  int battlesEnded = 0;
  bool battleOpen = false;  // a battle scene was loaded and its result has not come yet
  bool ended = false;       // the last battle ended and nothing more is to be done
  RandomSource rng;

  bool handOverTap = false;  // a tap on the hand-over screen is under way
  // Roster places of the people of a hot-seat battle (the pilot plays them all).
  std::set<int> people;
  // Counters for the summary.
  int shots = 0, buffs = 0, turns = 0;

  // The current turn.
  Phase phase = Phase::Idle;
  int phaseFrames = 0;
  bool inTurn = false;
  Ref<GameObject> target;
  float apex = 5;
  float needPower = 10;
  int driveDir = 0, driveFrames = 0;
  std::vector<int> buffQueue;
  bool tapDown = false;
  int tapWait = 0;
  bool dragging = false;
  Vec2 dragAt;
  int laidFrames = 0;
  bool fireDown = false;
  // Like a player in a hurry, it speeds up the computer tanks' turns once in each battle (F).
  bool speedUp = true, fastAsked = false, fastKeyDown = false;

  // Between battles.
  int lastScene = -1;
  int sceneFrames = 0;
  int screenCooldown = 0;

  // Draws that come out the same with every standard library (the page's as the desktop's).
  float Uniform(float lo, float hi) { return rng.Range(lo, hi); }
  int Pick(int lo, int hi) { return rng.Range(lo, hi + 1); }

  // Every battle asked for has ended (or one has and there is no results screen to go on from).
  bool AllPlayed() const { return battlesEnded >= battles || (battlesEnded > 0 && !rt->HasScene(kResultsScene)); }

  void Frame();
  void Battle();
  void Screens(int scene);
  void ReleaseAll();
  void Enter(Phase p) {
    phase = p;
    phaseFrames = 0;
  }

  Player* Human() const {
    if (!Game::instance || !Game::instance->player) return nullptr;
    return Game::instance->player->gameObject()->GetComponent<Player>();
  }
  Widget* Control(const std::string& name) const {
    GameObject* o = rt->Find(name);
    if (!o) return nullptr;
    auto* w = o->GetComponent<Widget>();
    return w && w->laidOut() ? w : nullptr;
  }

  GameObject* NearestEnemy(Vec3 from) const;
  void PlanTurn(Player* me);
  bool TapStep(const std::string& name);
  // The launch velocity for the current target from the muzzle, over the chosen apex.
  Vec3 LaunchVelocity(Player* me) const;
};

namespace {

// Calls the pilot at the end of every frame, after removals and any scene load: it sees the
// frame's outcome and its input takes effect at the next frame's read.
class PilotHook : public RuntimeService {
 public:
  explicit PilotHook(Runtime&) {}
  void FrameEnd() override {
    if (auto s = state.lock()) s->Frame();
  }
  std::weak_ptr<AutoplayPilot::State> state;
};

}  // namespace

AutoplayPilot::AutoplayPilot(Runtime& rt, int battles, std::uint64_t seed) : state_(std::make_shared<State>()) {
  state_->rt = &rt;
  // Apart from the game's own engine, which the pilot's draws must not shift.
  state_->rng.Seed(seed ^ 0x9e3779b97f4a7c15ull);
  state_->battles = std::max(1, battles);
  // A pilot may join a battle already under way (the menu's tests start one and then hand over).
  state_->battleOpen = rt.currentScene() == kBattleScene;
  rt.Service<PilotHook>().state = state_;
  std::weak_ptr<State> weak = state_;
  rt.logs().AddListener([weak](const nlohmann::json& e) {
    auto s = weak.lock();
    if (!s) return;
    const std::string type = e.value("type", "");
    // One battle, one end: a battle counts when its first result comes, whatever follows it.
    if (type == "scene") s->battleOpen = e.value("index", -1) == 1;
    if (type == "gameover" && s->battleOpen) {
      s->battleOpen = false;
      ++s->battlesEnded;
    }
    // The human's tank, or in a hot-seat battle every person's.
    if (type == "hotseat") s->people.clear();
    if (type == "hotseat")
      for (const auto& p : e.value("people", nlohmann::json::array())) s->people.insert(p.value("tank", -1));
    if (type == "scene") s->people.clear();
    const int tank = e.value("tank", -1);
    const bool ours = tank == 0 || s->people.count(tank) > 0;
    if (type == "shot" && ours) ++s->shots;
    if (type == "buff" && ours && e.value("ok", false)) ++s->buffs;
  });
}

AutoplayPilot::~AutoplayPilot() = default;

bool AutoplayPilot::finished() const { return state_->ended; }

void AutoplayPilot::SetSpeedsUpComputerTurns(bool on) { state_->speedUp = on; }

void AutoplayPilot::AddToSummary(nlohmann::json& line) const {
  line["autoplay"] = {{"battles", state_->battlesEnded},
                      {"turns", state_->turns},
                      {"shots", state_->shots},
                      {"buffs", state_->buffs}};
}

// ---------------------------------------------------------------- the frame

void AutoplayPilot::State::Frame() {
  // A hot-seat battle stops between people's turns until the device is tapped: the pilot is every
  // person, so it takes the device and taps, and plays the turn once the battle goes on.
  if (GameObject* o = rt->Find(control::kHandOverPanel); (o && o->activeInHierarchy()) || handOverTap) {
    handOverTap = !TapStep(control::kHandOverPanel);
    return;
  }
  // A player does nothing while the game is paused; the turn goes on from where it stood.
  if (rt->clock().paused) return;
  // Nor while a replay plays the input (a battle being taken up): from the first live frame on it
  // plays the turn from where the replay left it.
  if (rt->Service<InputSystem>().playingBack()) {
    lastScene = -1;
    return;
  }
  const int scene = rt->currentScene();
  if (scene != lastScene) {
    lastScene = scene;
    sceneFrames = 0;
    screenCooldown = 60;
    ReleaseAll();
    Enter(Phase::Idle);
    inTurn = false;
    fastAsked = false;
  }
  ++sceneFrames;
  if (AllPlayed()) {
    // The run ends at the menu: from the results screen the pilot taps home first. Without a
    // results screen or a menu to go to, it ends where the last battle left it.
    if (scene == kMenuScene || !rt->HasScene(kResultsScene) || !rt->HasScene(kMenuScene)) {
      ended = true;
      return;
    }
  }
  if (scene == kBattleScene)
    Battle();
  else
    Screens(scene);
}

void AutoplayPilot::State::ReleaseAll() {
  if (dragging) InputInjector::PointerUp(kDragFinger);
  if (fireDown) InputInjector::PointerUp(kFireFinger);
  if (tapDown) InputInjector::PointerUp(kTapFinger);
  if (driveFrames > 0) InputInjector::PointerUp(kJoystickFinger);
  if (fastKeyDown) InputInjector::KeyUp(Key::F);
  dragging = fireDown = tapDown = fastKeyDown = false;
  driveFrames = 0;
}

// One tap on a named control, over two frames: down, then up. True when the tap is complete.
bool AutoplayPilot::State::TapStep(const std::string& name) {
  if (tapDown) {
    InputInjector::PointerUp(kTapFinger);
    tapDown = false;
    return true;
  }
  Widget* w = Control(name);
  if (!w) return true;  // gone or hidden: nothing to tap
  InputInjector::PointerDown(kTapFinger, Centre(w->screenRect()));
  tapDown = true;
  return false;
}

void AutoplayPilot::State::Screens(int scene) {
  if (screenCooldown > 0) {
    --screenCooldown;
    return;
  }
  std::string name;
  if (scene == kResultsScene) {
    // A new battle while battles remain, then home.
    name = AllPlayed() ? control::kHomeButton : control::kRestartButton;
  } else if (scene == kMenuScene) {
    // The start control opens the map panel; then the ground the match settings hold (--map), or
    // the first one.
    const int m = DataManager::instance ? DataManager::instance->mapNum : 0;
    const std::string map = Control(control::MapButton(m)) ? control::MapButton(m) : control::MapButton(0);
    name = Control(map) ? map : control::kStartButton;
  }
  if (name.empty() || (!tapDown && !Control(name))) {
    // A results screen with no way home: the run ends there.
    if (scene == kResultsScene && AllPlayed()) ended = true;
    return;
  }
  if (TapStep(name)) screenCooldown = 60;
}

// ---------------------------------------------------------------- a battle

GameObject* AutoplayPilot::State::NearestEnemy(Vec3 from) const {
  // The other side from the tank in turn: a person may play either.
  Player* me = Human();
  const int enemy = me && me->gameObject()->layer == Layers::NameToLayer("Enemy") ? Layers::NameToLayer("Player")
                                                                                  : Layers::NameToLayer("Enemy");
  GameObject* best = nullptr;
  float bestD = 1e30f;
  for (GameObject* o : rt->FindWithTag("Tank")) {
    if (o->layer != enemy || o->destroyRequested()) continue;
    auto* t = o->GetComponent<Tank>();
    if (!t || t->GetHealth() <= 0) continue;
    const float d = std::fabs(o->transform().position().x - from.x);
    if (d < bestD) {
      bestD = d;
      best = o;
    }
  }
  return best;
}

Vec3 AutoplayPilot::State::LaunchVelocity(Player* me) const {
  const Vec3 m = me->GetMuzzle()->position();
  const Vec3 aim = target ? target->transform().position() : m + Vec3{5, 0, 0};
  return PhysicsUtil::GetParabolaInitVelocity(m, aim, apex, Physics2D::gravity().y);
}

void AutoplayPilot::State::PlanTurn(Player* me) {
  ++turns;
  const Vec3 here = me->transform()->position();
  target = NearestEnemy(here);
  // The apex: a random height, unless another one is needed to reach within the charge's range.
  apex = Uniform(3, 7);
  const float maxPower = me->GetMaxPower() > 0 ? me->GetMaxPower() : 20;
  if (LaunchVelocity(me).Length() > maxPower * 0.97f) {
    float best = apex, bestSpeed = 1e30f;
    for (float h = 3; h <= 7.01f; h += 0.5f) {
      apex = h;
      const float v = LaunchVelocity(me).Length();
      if (v < bestSpeed) {
        bestSpeed = v;
        best = h;
      }
    }
    apex = best;
  }

  // Driving: face the target when it is behind, and now and then move a little.
  driveDir = 0;
  driveFrames = 0;
  const float dx = target ? target->transform().position().x - here.x : 0;
  const int facing = me->GetFx();
  if (target && dx * static_cast<float>(facing) < 0) {
    driveDir = dx < 0 ? -1 : 1;
    driveFrames = 4;
  } else if (Uniform(0, 1) < 0.3f) {
    driveDir = Uniform(0, 1) < 0.6f && target ? (dx < 0 ? -1 : 1) : (Uniform(0, 1) < 0.5f ? -1 : 1);
    // Stay clear of the battlefield's edges.
    if ((here.x < -17 && driveDir < 0) || (here.x > 17 && driveDir > 0)) driveDir = -driveDir;
    driveFrames = Pick(15, 50);
  }

  // Buffs: sometimes a triple shot, sometimes a special shell.
  buffQueue.clear();
  const float magic = me->GetMagic();
  float left = magic;
  // The table's first row (the triple shot) now and then, and any one of its special shells.
  const ShellBuff& fan = ShellBuffs::All().front();
  if (left >= static_cast<float>(fan.magicCost) && Uniform(0, 1) < 0.3f) {
    buffQueue.push_back(fan.id);
    left -= static_cast<float>(fan.magicCost);
  }
  const auto specials = ShellBuffs::Specials();
  if (!specials.empty() && left >= static_cast<float>(specials.front()->magicCost) && Uniform(0, 1) < 0.35f)
    buffQueue.push_back(specials[static_cast<size_t>(Pick(0, static_cast<int>(specials.size()) - 1))]->id);
}

void AutoplayPilot::State::Battle() {
  Player* me = Human();
  if (!me || !me->GetMuzzle() || !me->GetGun()) {
    if (inTurn) ReleaseAll();
    inTurn = false;
    return;
  }
  ++phaseFrames;
  // The fast control changes only how soon a turn is seen, never what happens in it.
  if (fastKeyDown) {
    InputInjector::KeyUp(Key::F);
    fastKeyDown = false;
  } else if (speedUp && !fastAsked && rt->clock().framesPerDraw == 1) {
    if (Tank* t = BattleWatch::TankInTurn(); t && t->GetPlayerType() != 0) {
      InputInjector::KeyDown(Key::F);
      fastAsked = fastKeyDown = true;
    }
  }
  if (!me->CanAction()) {
    if (inTurn) {
      // The turn ended (our shot, or the battle's end): let go of everything.
      ReleaseAll();
      inTurn = false;
      Enter(Phase::Idle);
    }
    return;
  }
  if (!inTurn) {
    inTurn = true;
    Enter(Phase::Settle);
  }

  switch (phase) {
    case Phase::Idle:
    case Phase::Settle: {
      // Wait for the tank to come to rest (at the start of a battle it is still falling).
      auto* rb = me->gameObject()->GetComponent<Rigidbody2D>();
      const bool still = !rb || rb->velocity().Length() < 0.15f;
      if ((phaseFrames >= 30 && still) || phaseFrames > 240) {
        PlanTurn(me);
        Enter(driveFrames > 0 ? Phase::Drive : Phase::Buff);
      }
      break;
    }
    case Phase::Drive: {
      Widget* joy = Control(control::kJoystick);
      if (!joy) {
        driveFrames = 0;
        Enter(Phase::Buff);
        break;
      }
      const Rect r = joy->screenRect();
      const Vec2 c = Centre(r);
      if (phaseFrames == 1) {
        InputInjector::PointerDown(kJoystickFinger, c);
      } else if (phaseFrames <= driveFrames + 1) {
        InputInjector::PointerMove(kJoystickFinger,
                                   Vec2{c.x + static_cast<float>(driveDir) * r.width * 0.4f, c.y});
      } else {
        InputInjector::PointerUp(kJoystickFinger);
        driveFrames = 0;
        Enter(Phase::Buff);
      }
      break;
    }
    case Phase::Buff: {
      // Let the tank settle after driving, then tap the queued buttons one by one.
      if (phaseFrames < 12) break;
      if (tapWait > 0) {
        --tapWait;
        break;
      }
      if (buffQueue.empty()) {
        target = NearestEnemy(me->transform()->position());
        Enter(Phase::Aim);
        break;
      }
      const std::string name = control::BuffButton(buffQueue.front());
      if (!tapDown) {
        Widget* w = Control(name);
        auto* b = w ? w->gameObject()->GetComponent<Button>() : nullptr;
        if (!b || !b->interactable) {  // a greyed-out button ignores the finger: skip it
          buffQueue.erase(buffQueue.begin());
          break;
        }
      }
      if (TapStep(name)) {
        buffQueue.erase(buffQueue.begin());
        tapWait = 3;
      }
      break;
    }
    case Phase::Aim: {
      if (!target || target->destroyRequested()) target = NearestEnemy(me->transform()->position());
      const Vec3 v = LaunchVelocity(me);
      const float diff = Wrap(Degrees(v) - Degrees(me->GetGun()->right()));
      const bool laid = std::fabs(diff) < kGunTolerance;
      laidFrames = laid ? laidFrames + 1 : 0;
      if (laidFrames >= 2 || phaseFrames > 400) {
        if (dragging) InputInjector::PointerUp(kDragFinger);
        dragging = false;
        needPower = v.Length();
        Enter(Phase::Charge);
        break;
      }
      const float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
      if (!dragging) {
        // A finger on the right half, clear of the controls.
        dragAt = Vec2{w * 0.74f, h * 0.55f};
        InputInjector::PointerDown(kDragFinger, dragAt);
        dragging = true;
        break;
      }
      if (laid) break;
      const float turn = std::clamp(diff, -kMaxTurnPerFrame, kMaxTurnPerFrame);
      // The gun turns by dy x fx x 0.3 degrees: an upward drag raises it whichever way it faces.
      const float dy = turn / (kGunTurnPerPixel * static_cast<float>(me->GetFx() == 0 ? 1 : me->GetFx()));
      if (dragAt.y + dy > h * 0.9f || dragAt.y + dy < h * 0.2f) {
        // Out of room: lift the finger and put it down again in the middle.
        InputInjector::PointerUp(kDragFinger);
        dragging = false;
        break;
      }
      dragAt.y += dy;
      InputInjector::PointerMove(kDragFinger, dragAt);
      break;
    }
    case Phase::Charge: {
      Widget* fire = Control(control::kFireButton);
      if (!fire) break;
      if (!fireDown) {
        if (phaseFrames < 3) break;  // the drag's finger is up first
        InputInjector::PointerDown(kFireFinger, Centre(fire->screenRect()));
        fireDown = true;
        break;
      }
      const float p = me->GetPower(), rate = me->GetPowerAdd();
      const float step = std::fabs(rate) * (1.0f / 60.0f);
      // Let go on the frame closest to the needed power; past the top, at the top.
      const bool reached = rate > 0 ? p + step * 0.5f >= needPower : p >= me->GetMaxPower() - step;
      if (reached || phaseFrames > 600) {
        InputInjector::PointerUp(kFireFinger);
        fireDown = false;
        Enter(Phase::WaitShot);
      }
      break;
    }
    case Phase::WaitShot:
      // The release fires at the next frame; if it somehow did not, charge again.
      if (phaseFrames > 30) Enter(Phase::Charge);
      break;
  }
}

}  // namespace hf
