#pragma once
// Small battle worlds for the battle tests: a headless runtime in virtual time with tanks built
// as the scene builds them (body, gun with pivot and muzzle, bars and buff icons), shell and
// plane templates, the controller, the scheduler and the camera.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "battle/game.h"
#include "battle/my_camera.h"
#include "battle/player.h"
#include "battle/player_manager.h"
#include "battle/robot.h"
#include "battle/tank.h"
#include "battle/tank_reactions.h"
#include "frontend/audio_manager.h"
#include "frontend/sound.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/core/layers.h"
#include "platform/core/runtime.h"
#include "platform/core/screen.h"
#include "platform/input/input_system.h"
#include "platform/physics/box_collider2d.h"
#include "platform/physics/circle_collider2d.h"
#include "platform/physics/physics2d.h"
#include "platform/physics/rigidbody2d.h"
#include "platform/render/camera.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "shells/bullet.h"

namespace hf::test {

inline constexpr float kDt = 1.0f / 60.0f;
inline const Quat kFacingLeft = Quat::AngleAxis(180, Vec3{0, 1, 0});

// The tree of a tank: 0 body, 1 gun (0 pivot, 1 muzzle), 2 bars (a world canvas holding the
// health, energy and magic frames with their fills, and four buff icons).
struct TankParts {
  GameObject* root = nullptr;
  GameObject* gun = nullptr;
  GameObject* pivot = nullptr;
  GameObject* muzzle = nullptr;
  GameObject* bars = nullptr;
  Image* hb = nullptr;
  Image* h = nullptr;
  Image* eb = nullptr;
  Image* e = nullptr;
  Image* mp = nullptr;
  Image* m = nullptr;
  std::vector<Image*> buffs;
};

struct TankOptions {
  bool body = true;        // dynamic body and box collider
  float gravityScale = 0;  // tanks float unless a test wants them to fall
  bool powerBar = true;
};

// Builds the tree without the driving component; the caller adds it (inside the same build
// scope, so OnCreate sees the children).
inline TankParts BuildTankTree(Runtime& rt, const std::string& name, const std::string& layer,
                               const TankOptions& opt = {}) {
  TankParts p;
  p.root = rt.CreateObject(name);
  p.root->tag = "Tank";
  p.root->layer = Layers::NameToLayer(layer);
  Transform* root = &p.root->transform();
  GameObject* body = rt.CreateObject("body", root);
  body->layer = p.root->layer;
  p.gun = rt.CreateObject("gun", root);
  p.gun->transform().SetLocalPosition(Vec3{0.2f, 0.3f, 0});
  p.pivot = rt.CreateObject("pivot", &p.gun->transform());
  p.muzzle = rt.CreateObject("muzzle", &p.gun->transform());
  p.muzzle->transform().SetLocalPosition(Vec3{0.6f, 0, 0});
  p.bars = rt.CreateObject("bars", root);
  p.bars->AddComponent<Canvas>()->mode = Canvas::Mode::World;
  auto frame = [&](const char* n, bool shown, Image*& fill) {
    GameObject* f = rt.CreateObject(n, &p.bars->transform());
    f->SetActive(shown);
    GameObject* in = rt.CreateObject(std::string(n) + "_fill", &f->transform());
    fill = in->AddComponent<Image>();
    return f->AddComponent<Image>();
  };
  p.hb = frame("hp", false, p.h);
  p.eb = frame("energy", false, p.e);
  p.mp = frame("magic", false, p.m);
  for (int i = 0; i < 4; ++i) {
    GameObject* icon = rt.CreateObject("buff" + std::to_string(i + 1), &p.bars->transform());
    icon->SetActive(false);
    p.buffs.push_back(icon->AddComponent<Image>());
  }
  if (opt.body) {
    auto* rb = p.root->AddComponent<Rigidbody2D>();
    rb->SetGravityScale(opt.gravityScale);
    p.root->AddComponent<BoxCollider2D>()->SetSize(Vec2{1.0f, 0.5f});
  }
  return p;
}

inline void WireTank(Tank* t, const TankParts& p, Image* powerBar) {
  t->hb_img = p.hb;
  t->h_img = p.h;
  t->eb_img = p.eb;
  t->e_img = p.e;
  t->mp_img = p.mp;
  t->m_img = p.m;
  t->powerBar = powerBar;
  for (Image* b : p.buffs) t->buff_imgs.push_back(b);
}

// A shell template: a Bullet on a weightless body with a small solid circle, tag "Bullet".
inline TemplateRef ShellTemplate(const std::string& name, float gravityScale = 0) {
  return MakeTemplate(name, [name, gravityScale](Runtime& rt) {
    GameObject* o = rt.CreateObject(name);
    o->tag = "Bullet";
    o->AddComponent<Rigidbody2D>()->SetGravityScale(gravityScale);
    o->AddComponent<CircleCollider2D>()->SetRadius(0.1f);
    o->AddComponent<Bullet>();
    return o;
  });
}

// Any template that only needs to exist (smoke, a plane that just sits there).
inline TemplateRef MarkerTemplate(const std::string& name) {
  return MakeTemplate(name, [name](Runtime& rt) { return rt.CreateObject(name); });
}

class BattleTest : public ::testing::Test {
 protected:
  BattleTest() {
    rt.logs().SetCapture(true);
    rt.logs().SetKeepDebugLines(true);
    rt.Service<InputSystem>().SetPollSdl(false);
    Screen::SetSize(1280, 720);
    Physics2D::SetGravity(Vec2{0, -9.8f});
    // The battle scene always has its cue player (the shells play through it): one second of
    // silence per cue, so that a test can tell which cues are sounding.
    Runtime::BuildScope scope(rt);
    audio = rt.CreateObject("AudioManager")->AddComponent<AudioManager>();
    for (const char* cue : {"bgm1", "click1", "error", "buff", "plane", "openfire1", "boom1", "hit", "bubble"}) {
      Sound s;
      s.name = cue;
      s.clip = AudioClip::FromSamples(cue, std::vector<float>(8000, 0.0f), 8000);
      s.isLoop = std::string(cue) == "bgm1";
      audio->sounds.push_back(s);
    }
  }

  bool Playing(const std::string& cue) const {
    for (const Sound& s : audio->sounds)
      if (s.name == cue) return s.source() && s.source()->isPlaying();
    return false;
  }
  void StopAllCues() {
    for (Sound& s : audio->sounds) s.Stop();
  }

  std::vector<nlohmann::json> EventsOf(std::string_view type) const {
    return const_cast<Runtime&>(rt).logs().CapturedOfType(type);
  }
  // Debug lines equal to `line`.
  int CountDebug(const std::string& line) const {
    int n = 0;
    for (const auto& l : const_cast<Runtime&>(rt).logs().debugLines())
      if (l == line) ++n;
    return n;
  }
  // Roster index of the tank given each turn so far.
  std::vector<int> TurnOrder() const {
    std::vector<int> out;
    for (const auto& e : EventsOf("round")) out.push_back(e["tank"].get<int>());
    return out;
  }

  // A tank of kind T standing in the scene (OnCreate has run; OnStart runs at the next frame).
  template <class T>
  T* MakeTank(const std::string& name, const std::string& layer, Vec3 pos, Quat rot = {}, TankOptions opt = {},
              TankParts* out = nullptr) {
    T* t = nullptr;
    TankParts parts;
    {
      Runtime::BuildScope scope(rt);
      parts = BuildTankTree(rt, name, layer, opt);
      parts.root->transform().SetPosition(pos);
      parts.root->transform().SetRotation(rot);
      Image* power = nullptr;
      if (opt.powerBar) power = rt.CreateObject("power")->AddComponent<Image>();
      t = parts.root->AddComponent<T>();
      BindTankToBattle(*t);  // as the battle's tank templates do
      WireTank(t, parts, power);
      t->bulletPrefab = bullet;
      t->skills = skills;
      t->openFireSmokePrefab = smoke;
      t->boomSmokePrefab = smoke;
    }
    if (out) *out = parts;
    return t;
  }

  // A template of a computer tank on `layer`.
  TemplateRef RobotTemplate(const std::string& name, const std::string& layer) {
    return MakeTemplate(name, [this, name, layer](Runtime& r) {
      TankParts parts = BuildTankTree(r, name, layer);
      auto* t = parts.root->AddComponent<Robot>();
      BindTankToBattle(*t);
      WireTank(t, parts, nullptr);
      t->bulletPrefab = bullet;
      t->skills = skills;
      return parts.root;
    });
  }

  // The controller with four buff buttons whose labels read `counts`.
  Game* MakeGame(std::vector<std::string> counts = {"1", "1", "1", "1"}) {
    Runtime::BuildScope scope(rt);
    GameObject* o = rt.CreateObject("Game");
    game = o->AddComponent<Game>();
    GameObject* canvas = rt.CreateObject("ui");
    canvas->AddComponent<Canvas>();
    for (const auto& c : counts) {
      GameObject* b = rt.CreateObject("buff_button", &canvas->transform());
      auto* button = b->AddComponent<Button>();
      button->interactable = false;
      GameObject* label = rt.CreateObject("count", &b->transform());
      label->AddComponent<Text>()->text = c;
      game->buffButtons.push_back(button);
    }
    GameObject* score = rt.CreateObject("score", &canvas->transform());
    game->score_text = score->AddComponent<Text>();
    game->score_text->text = "SCORE:0";
    return game;
  }

  static std::string Label(const Ref<Button>& b) {
    return b->gameObject()->GetComponentInChildren<Text>(true)->text;
  }

  MyCamera* MakeCamera(Vec3 pos = {0, 0, -10}, float minX = -100, float maxX = 100, float minY = -100,
                       float maxY = 100) {
    GameObject* o = rt.CreateObject("Main Camera");
    o->transform().SetPosition(pos);
    o->AddComponent<Camera>()->fieldOfView = 50;
    camera = o->AddComponent<MyCamera>();
    camera->minX = minX;
    camera->maxX = maxX;
    camera->minY = minY;
    camera->maxY = maxY;
    return camera;
  }

  // The scheduler with `enemies` enemy and `allies` ally templates (created, not yet started).
  PlayerManager* MakeScheduler(GameObject* human, int enemies = 3, int allies = 3) {
    GameObject* o = rt.CreateObject("PlayerManager");
    scheduler = o->AddComponent<PlayerManager>();
    scheduler->player = human;
    for (int i = 0; i < enemies; ++i)
      scheduler->enemys.push_back(RobotTemplate("enemy" + std::to_string(i), "Enemy"));
    for (int i = 0; i < allies; ++i)
      scheduler->firends.push_back(RobotTemplate("ally" + std::to_string(i), "Player"));
    scheduler->plane = MarkerTemplate("plane");
    return scheduler;
  }

  Runtime rt;
  AudioManager* audio = nullptr;
  TemplateRef bullet = ShellTemplate("shell");
  std::vector<TemplateRef> skills{ShellTemplate("skill0"), ShellTemplate("skill1"), ShellTemplate("skill2")};
  TemplateRef smoke = MarkerTemplate("smoke");
  Game* game = nullptr;
  MyCamera* camera = nullptr;
  PlayerManager* scheduler = nullptr;
};

}  // namespace hf::test
