#include "battle/player.h"

#include <cmath>

#include "battle/game.h"
#include "battle/my_camera.h"
#include "platform/core/game_object.h"
#include "platform/core/portable_math.h"
#include "platform/core/screen.h"
#include "platform/core/transform.h"
#include "platform/input/input.h"
#include "platform/physics/physics2d.h"
#include "platform/render/camera.h"
#include "platform/ui/button.h"
#include "platform/ui/joystick.h"
#include "shells/shell_buffs.h"

namespace hf {

void Player::OnStart() {
  TankStart();
  playerType = 0;
}

void Player::OnFrame() {
  hv.x = joystick ? joystick->Horizontal() : 0.0f;
  CheckAxisY();
  CheckKeys();
  CountGuidelines();
  TankFrame();
}

void Player::CheckKeys() {
  // Arrows stand in for the joystick and the drag while they are held.
  const bool left = Input::GetKey(Key::Left), right = Input::GetKey(Key::Right);
  if (left != right) hv.x = left ? -1.0f : 1.0f;
  const bool up = Input::GetKey(Key::Up), down = Input::GetKey(Key::Down);
  // Times fx, as the drag does: up raises the gun whichever way the tank faces.
  if (up != down) axisY = (up ? kKeyGunRate : -kKeyGunRate) * static_cast<float>(fx);

  // Space mirrors the fire button: charge every frame it is held, fire on release.
  if (Input::GetKey(Key::Space)) Charge();
  if (Input::GetKeyUp(Key::Space)) OpenFire();

  // The keys below act once per press: in a hot-seat battle, where every person has a tank of
  // this kind, only the tank the buttons belong to (the person in turn, or last in turn) reads them.
  if (Game::instance && Game::instance->hotseat() &&
      !(Game::instance->player && Game::instance->player.get() == transform()))
    return;

  // The number keys press the buff buttons (1 the first), so a greyed-out button ignores its key too.
  for (const ShellBuff& buff : ShellBuffs::All()) {
    if (!HasNumberKey(buff.id) || !Input::GetKeyDown(NumberKey(buff.id)) || !Game::instance) continue;
    const auto& buttons = Game::instance->buffButtons;
    const auto i = static_cast<size_t>(ShellBuffs::IndexOf(buff.id));
    if (i < buttons.size() && buttons[i] && !buttons[i]->interactable) continue;
    Game::instance->ButtonBuffClick(buff.id);
  }

  if (Input::GetKeyDown(Key::Tab)) {
    if (Camera* main = Camera::main())
      if (auto* follow = main->gameObject()->GetComponent<MyCamera>()) follow->SetScaleView();
  }
}

void Player::ViewGuidelines() {
  if (Guidelines) Guidelines->SetActive(true);
}

void Player::HideGuidelines() {
  if (Guidelines) Guidelines->SetActive(false);
}

void Player::CheckAxisY() {
  const int half = Screen::width() / 2;
  for (const Touch& touch : Input::touches()) {
    // Strictly right of the middle column; the first such finger wins.
    if (touch.position.x > static_cast<float>(half)) {
      axisY = touch.deltaPosition.y * static_cast<float>(fx);
      return;
    }
  }
  axisY = 0;
}

void Player::CountTheta() {
  if (!muzzle || !gunTurnPoint) return;
  Vec3 m = muzzle->position(), p = gunTurnPoint->position();
  theta = pm::Atan2(m.y - p.y, m.x - p.x);
}

void Player::CountGuidelines() {
  if (!canAction) return;
  if (!Guidelines || !muzzle || !gun) return;
  CountTheta();
  Transform& points = Guidelines->transform();
  const Vec3 m = muzzle->position();
  // The first 0.45 s of a flight at a fixed 10 units per second: direction and curvature only.
  const float u = gun->right().Length() * 10.0f;
  const float g = Physics2D::gravity().y;
  const int n = points.childCount() < 10 ? points.childCount() : 10;
  for (int i = 0; i < n; ++i) {
    float t = 0.05f * static_cast<float>(i);
    points.GetChild(i)->SetPosition(
        Vec3{m.x + t * u * pm::Cos(theta), m.y + t * u * pm::Sin(theta) + t * (t * (g * 0.5f)), 0});
  }
}

}  // namespace hf
