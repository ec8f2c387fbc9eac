#include "scenes/battle_scene.h"

#include <string>

#include "art/battle_art.h"
#include "art/ground_art.h"
#include "art/grounds.h"
#include "battle/game.h"
#include "battle/my_camera.h"
#include "battle/player.h"
#include "battle/player_manager.h"
#include "frontend/audio_manager.h"
#include "frontend/button_extension.h"
#include "frontend/data_manager.h"
#include "frontend/scene_names.h"
#include "hud/pause_menu.h"
#include "platform/core/layers.h"
#include "platform/core/runtime.h"
#include "platform/core/screen_awake.h"
#include "platform/physics/box_collider2d.h"
#include "platform/physics/physics2d.h"
#include "platform/physics/polygon_collider2d.h"
#include "platform/render/camera.h"
#include "platform/render/sprite_renderer.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/joystick.h"
#include "platform/ui/text.h"
#include "scenes/battle_hud.h"
#include "scenes/battle_templates.h"
#include "scenes/ground_dressing.h"
#include "scenes/overview_layout.h"
#include "scenes/sound_cues.h"
#include "scenes/spline_grounds.h"
#include "scenes/tank_spacing.h"
#include "shells/shell_buffs.h"
#include "terrain/destructible_sprite.h"

namespace hf {

namespace {

using V = BattleSceneValues;

// Who meets whom. Shells fly on their tank's layer, so one side's shells pass through that
// side's tanks and shells and hit the other side and the ground. Explosions, the battlefield's
// edges and crates stay on "Default", which meets every tank. Debris of a destroyed tank meets
// only the ground and other debris; the interface layer meets nothing.
void SetCollisionMatrix() {
  Layers::Define(BattleTemplates::kDebrisLayer, "Debris");
  const int player = Layers::NameToLayer("Player"), enemy = Layers::NameToLayer("Enemy");
  const int ground = Layers::NameToLayer("Ground"), ui = Layers::NameToLayer("UI");
  const int debris = BattleTemplates::kDebrisLayer;
  for (int l = 0; l < Layers::kCount; ++l) {
    Physics2D::SetLayerCollision(ui, l, false);
    Physics2D::SetLayerCollision(debris, l, l == ground || l == debris);
  }
  Physics2D::SetLayerCollision(player, player, false);
  Physics2D::SetLayerCollision(enemy, enemy, false);
  Physics2D::SetLayerCollision(player, enemy, true);
  Physics2D::SetGravity(Vec2{0, -9.8f});
}

SpriteRenderer* Draw(GameObject* o, SpritePtr s, int order) {
  auto* sr = o->AddComponent<SpriteRenderer>();
  sr->sprite = std::move(s);
  sr->sortingOrder = order;
  return sr;
}

// A painted ground: the destructible strip (layer and tag "Ground"). Its picture and its first
// collider come with its dressing (ground_dressing.h).
GameObject* BuildBitmapGround(Runtime& rt, int look) {
  const GroundArt::Look& g = GroundArt::Get(look);
  GameObject* o = rt.CreateObject("Ground_" + g.name);
  o->tag = "Ground";
  o->layer = Layers::NameToLayer("Ground");
  o->transform().SetPosition(Vec3{0, V::kGroundY, 0});
  Draw(o, nullptr, 0);
  auto* poly = o->AddComponent<PolygonCollider2D>();
  poly->SetMaterial(PhysicsMaterial{0.9f, 0});
  // Before the destructible sprite, so that a late dressing is done before it starts.
  auto* dressing = o->AddComponent<GroundDressing>();
  dressing->look = look;
  dressing->stripBottomY = V::kGroundY - GroundArt::kHalfHeight;
  o->AddComponent<DestructibleSprite>();
  return o;
}

// One ground look, painted or spline-shaped, dressed in its look's pictures (with the sky and
// hills behind it as its children, so that showing a ground shows its whole landscape) when it is
// the chosen one, otherwise only if it is ever shown. Hidden until the controller shows the
// chosen one.
GameObject* BuildGround(Runtime& rt, int look, bool chosen) {
  // A spline-shaped ground that is not the chosen one gets its look only if it is ever shown.
  GameObject* o = !Grounds::IsSpline(look) ? BuildBitmapGround(rt, look)
                  : chosen                 ? SplineGrounds::Build(rt, look)
                                           : SplineGrounds::BuildFrame(rt, look);
  auto* dressing = o->GetComponent<GroundDressing>();
  if (!dressing) {
    dressing = o->AddComponent<GroundDressing>();
    dressing->look = look;
    dressing->stripBottomY = V::kGroundY - GroundArt::kHalfHeight;
  }
  if (chosen) dressing->Dress();
  o->SetActive(false);
  return o;
}

// A static trigger area with a tag (the battlefield's edges).
void Trigger(Runtime& rt, const char* name, const char* tag, Vec2 at, Vec2 size) {
  GameObject* o = rt.CreateObject(name);
  o->tag = tag;
  o->transform().SetPosition(Vec3{at.x, at.y, 0});
  auto* box = o->AddComponent<BoxCollider2D>();
  box->SetSize(size);
  box->SetTrigger(true);
}

AudioManager* BuildAudio(Runtime& rt) {
  GameObject* o = rt.CreateObject("AudioManager");
  auto* am = o->AddComponent<AudioManager>();
  // Every cue of the game, so a battle started on its own sounds complete.
  am->sounds = GameSoundCues();
  return am;
}

// ---------------------------------------------------------------- the screen's controls

GameObject* UiObject(Runtime& rt, const std::string& name, Transform* parent) {
  GameObject* o = rt.CreateObject(name, parent);
  o->layer = Layers::NameToLayer("UI");
  return o;
}

Image* Picture(Runtime& rt, const std::string& name, Transform* parent, SpritePtr s) {
  auto* img = UiObject(rt, name, parent)->AddComponent<Image>();
  img->sprite = std::move(s);
  return img;
}

// A round button with an icon on it; the icon lets presses through to the button.
Button* RoundButton(Runtime& rt, const std::string& name, Transform* parent, Color c, SpritePtr icon, Vec2 corner,
                    Vec2 offset, float size) {
  Image* face = Picture(rt, name, parent, BattleArt::RoundButton(c));
  face->Place(corner, offset, Vec2{size, size});
  auto* b = face->gameObject()->AddComponent<Button>();
  b->targetGraphic = face;
  Image* i = Picture(rt, "Icon", &face->gameObject()->transform(), std::move(icon));
  i->Stretch(size * 0.2f);
  i->raycastTarget = false;
  return b;
}

struct Controls {
  Joystick* joystick = nullptr;
  Image* fireButton = nullptr;
  Image* powerFrame = nullptr;
  Image* powerFill = nullptr;
  std::vector<Button*> buffButtons;
  Text* score = nullptr;
};

Controls BuildControls(Runtime& rt, Player* human) {
  Controls c;
  GameObject* root = UiObject(rt, "Interface", nullptr);
  auto* canvas = root->AddComponent<Canvas>();
  canvas->mode = Canvas::Mode::Screen;
  canvas->sortingOrder = 10;
  Transform* ui = &root->transform();

  // Top left: home and overview.
  Button* home = RoundButton(rt, control::kHomeButton, ui, Color{1.0f, 0.62f, 0.2f, 1}, BattleArt::IconHome(),
                             Vec2{0, 1}, Vec2{24, -20}, 84);
  // Leaving loses the battle, so the pause menu asks first.
  home->onClick.AddListener([] { PauseMenu::HomeControl(); });
  Button* overview = RoundButton(rt, control::kOverviewButton, ui, Color{0.2f, 0.72f, 0.82f, 1},
                                 BattleArt::IconOverview(), Vec2{0, 1}, Vec2{124, -20}, 84);
  overview->onClick.AddListener([] {
    if (Camera* cam = Camera::main())
      if (auto* follow = cam->gameObject()->GetComponent<MyCamera>()) follow->SetScaleView();
  });

  // Top middle: the score.
  Image* panel = Picture(rt, control::kScorePanel, ui, BattleArt::Panel());
  panel->Place(Vec2{0.5f, 1}, Vec2{0, -18}, Vec2{300, 70});
  panel->raycastTarget = false;
  auto* score = UiObject(rt, control::kScoreText, &panel->gameObject()->transform())->AddComponent<Text>();
  score->Stretch(0);
  score->text = "SCORE:0";
  score->fontSize = 38;
  score->color = Color{1, 0.97f, 0.85f, 1};
  score->raycastTarget = false;
  c.score = score;

  // Bottom left: the joystick.
  auto* joy = UiObject(rt, control::kJoystick, ui)->AddComponent<Joystick>();
  joy->Place(V::kJoystick.anchor, V::kJoystick.offset, V::kJoystick.size);
  joy->snapX = true;
  joy->deadZone = 0.2f;
  joy->ringSprite = BattleArt::JoystickRing();
  joy->knobSprite = BattleArt::JoystickKnob();
  joy->ringColor = Color{1, 1, 1, 1};
  joy->knobColor = Color{1, 1, 1, 1};
  c.joystick = joy;

  // Bottom right: the fire button, held to charge and released to fire, with the power bar over it.
  Image* fire = Picture(rt, control::kFireButton, ui, BattleArt::RoundButton(Color{0.95f, 0.25f, 0.2f, 1}));
  fire->Place(V::kFire.anchor, V::kFire.offset, V::kFire.size);
  c.fireButton = fire;
  Image* flame = Picture(rt, "Icon", &fire->gameObject()->transform(), BattleArt::IconFire());
  flame->Stretch(40);
  flame->raycastTarget = false;
  auto* hold = fire->gameObject()->AddComponent<ButtonExtension>();
  hold->pressDurationTime = 0;
  hold->responseOnceByPress = false;
  // The tank the fire button charges: the human's, or in a hot-seat battle the person's in turn.
  Ref<Player> human_(human);
  auto who = [human_]() -> Player* {
    if (Game::instance && Game::instance->hotseat())
      return Game::instance->player ? Game::instance->player->gameObject()->GetComponent<Player>() : nullptr;
    return human_.get();
  };
  hold->onPress.AddListener([who] {
    if (Player* p = who()) p->Charge();
  });
  hold->onExitPress.AddListener([who] {
    if (Player* p = who()) p->OpenFire();
  });
  Image* frame = Picture(rt, control::kPowerBar, ui, BattleArt::BarFrame());
  frame->Place(V::kPowerBar.anchor, V::kPowerBar.offset, V::kPowerBar.size);
  frame->raycastTarget = false;
  c.powerFrame = frame;
  Image* power = Picture(rt, "PowerFill", &frame->gameObject()->transform(), BattleArt::BarFill());
  power->Stretch(5);
  power->color = Color{1.0f, 0.5f, 0.14f, 1};
  power->fillMethod = Image::FillMethod::Horizontal;
  power->fillAmount = 0;
  power->raycastTarget = false;
  c.powerFill = power;

  // Bottom middle, between the thumbs: a button per shell buff, each with its count on a badge. Up
  // in the sky they hid the supply plane, which crosses the top of the screen.
  const Color buffColor{0.58f, 0.42f, 0.95f, 1};
  const auto buffs = ShellBuffs::All();
  for (size_t k = 0; k < buffs.size(); ++k) {
    const int i = buffs[k].id;
    const float x = 104.0f * (static_cast<float>(k) - 0.5f * static_cast<float>(buffs.size() - 1));
    Button* b =
        RoundButton(rt, control::BuffButton(i), ui, buffColor, buffs[k].icon(), Vec2{0.5f, 0}, Vec2{x, 22}, 88);
    b->interactable = false;  // opened at the start of the human's turn
    Image* badge = Picture(rt, "Badge", &b->gameObject()->transform(), BattleArt::Badge());
    badge->Place(Vec2{1, 0}, Vec2{8, -8}, Vec2{38, 38});
    badge->raycastTarget = false;
    auto* count = UiObject(rt, "Count", &badge->gameObject()->transform())->AddComponent<Text>();
    count->Stretch(0);
    count->text = std::to_string(buffs[k].startCount);
    count->fontSize = 26;
    count->color = Color{1, 1, 1, 1};
    count->raycastTarget = false;
    b->onClick.AddListener([i] {
      if (Game::instance) Game::instance->ButtonBuffClick(i);
    });
    c.buffButtons.push_back(b);
  }
  return c;
}

// The aiming guide: ten dots, shrinking along the arc; hidden outside the human's turn.
GameObject* BuildGuide(Runtime& rt) {
  GameObject* g = rt.CreateObject("Guidelines");
  for (int i = 0; i < 10; ++i) {
    GameObject* dot = rt.CreateObject("Dot" + std::to_string(i), &g->transform());
    const float s = 1.0f - 0.05f * static_cast<float>(i);
    dot->transform().SetLocalScale(Vec3{s, s, 1});
    Draw(dot, BattleArt::GuideDot(), 40);
  }
  g->SetActive(false);
  return g;
}

}  // namespace

void BuildBattleScene(Runtime& rt) {
  Runtime::BuildScope scope(rt);
  SetCollisionMatrix();
  const BattleTemplates t = BattleTemplates::Make();

  // The sound cues come first: the controller starts the music at its first frame.
  BuildAudio(rt);

  // The controller before the grounds, so the ground it shows starts in the same frame.
  GameObject* gameObj = rt.CreateObject("Game");
  Game* game = gameObj->AddComponent<Game>();
  const int chosen = DataManager::instance ? DataManager::instance->mapNum : 0;
  for (int look = 0; look < Grounds::Count(); ++look)
    game->grounds.push_back(BuildGround(rt, look, look == chosen));

  Trigger(rt, "BoundLeft", "Bound", Vec2{-V::kBoundX, 0}, Vec2{1, 40});
  Trigger(rt, "BoundRight", "Bound", Vec2{V::kBoundX, 0}, Vec2{1, 40});
  Trigger(rt, "DeadLine", "DeadLine", Vec2{0, V::kDeadLineY}, Vec2{120, 2});

  // The camera: starts on the human's tank.
  const int look = DataManager::instance ? DataManager::instance->mapNum : 0;
  GameObject* camObj = rt.CreateObject("Main Camera");
  camObj->transform().SetPosition(Vec3{V::kHumanX, 2.0f, -10});
  auto* cam = camObj->AddComponent<Camera>();
  cam->fieldOfView = MyCamera::kNormalFieldOfView;
  cam->background = GroundArt::Colors(look).sky;
  auto* follow = camObj->AddComponent<MyCamera>();
  follow->minX = V::kCameraMinX;
  follow->maxX = V::kCameraMaxX;
  follow->minY = V::kCameraMinY;
  follow->maxY = V::kCameraMaxY;
  cam->minAspect = V::kCameraMinAspect;

  // The human's tank, facing right.
  Tank* tank = BuildTank(rt, TankIdentity{"Player", "Player", HumanColors(), true}, t);
  auto* human = static_cast<Player*>(tank);
  human->transform()->SetPosition(Vec3{V::kHumanX, V::kHumanY, 0});
  human->Guidelines = BuildGuide(rt);
  Controls controls = BuildControls(rt, human);
  human->joystick = controls.joystick;
  human->powerBar = controls.powerFill;
  game->player = human->transform();
  for (Button* b : controls.buffButtons) game->buffButtons.push_back(b);
  game->score_text = controls.score;
  rt.CreateObject("TankSpacing")->AddComponent<TankSpacing>();
  auto* overviewLayout = controls.joystick->gameObject()->AddComponent<OverviewLayout>();
  overviewLayout->camera = follow;
  overviewLayout->entries = {{controls.joystick, V::kJoystick, V::kJoystickOverview},
                             {controls.fireButton, V::kFire, V::kFireOverview},
                             {controls.powerFrame, V::kPowerBar, V::kPowerBarOverview}};

  BattleHudTargets hud;
  hud.powerBar = controls.powerFrame;
  hud.humanControls = {controls.joystick->gameObject(), controls.fireButton->gameObject(),
                       controls.powerFrame->gameObject()};
  for (Button* b : controls.buffButtons) hud.humanControls.push_back(b->gameObject());
  for (const char* name : {control::kHomeButton, control::kOverviewButton, control::kScorePanel})
    hud.topControls.push_back(rt.Find(name));
  BuildBattleHud(rt, hud);

  // The scheduler last: its first frame builds the roster and starts round 0 at once.
  GameObject* pmObj = rt.CreateObject("PlayerManager");
  auto* pm = pmObj->AddComponent<PlayerManager>();
  // A phone's screen stays on while the battle lasts.
  pmObj->AddComponent<ScreenAwake>();
  pm->player = human->gameObject();
  pm->enemys = t.enemies;
  pm->firends = t.allies;
  pm->personEnemys = t.personEnemies;
  pm->personFirends = t.personAllies;
  pm->plane = t.plane;
}

}  // namespace hf
