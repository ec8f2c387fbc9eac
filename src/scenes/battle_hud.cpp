/*
 * Builds the battle's messages and extra controls and wires them to the components that run them.
 * Those components sit on one object, "BattleHud", while what they show lies on separate canvases
 * or in the world, much of it hidden at first. A button's callback calls its component, which
 * works on the widgets handed to it here. Order matters: the pause and speed buttons and the
 * outcome component must exist before the see-through and spectator components take them.
 */
#include "scenes/battle_hud.h"

#include "art/battle_art.h"
#include "art/hud_art.h"
#include "frontend/data_manager.h"
#include "frontend/scene_names.h"
#include "frontend/texts.h"
#include "hud/aim_readout.h"
#include "hud/hand_over.h"
#include "hud/hit_numbers.h"
#include "hud/outcome_banner.h"
#include "hud/pause_menu.h"
#include "hud/see_through_controls.h"
#include "hud/side_marks.h"
#include "hud/spectator_view.h"
#include "hud/turn_cue.h"
#include "hud/turn_speed.h"
#include "platform/core/runtime.h"
#include "platform/render/sprite_renderer.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "scenes/screen_widgets.h"

namespace hf {

namespace {

using W = ScreenWidgets;

// Over the battle's interface (10); the outcome over the hit numbers that may still rise under
// it; the pause panels over everything.
constexpr int kHudOrder = 12, kOutcomeOrder = 13, kHandOverOrder = 18, kPauseOrder = 20;
// Unlike the orders above, this one ranks a world sprite among sprites, not a canvas among
// canvases; the aiming guide's dots use 40 on that scale.
constexpr int kTurnArrowOrder = 37;

// Each panel is a dim with its card as a child, so switching the dim's object on or off takes the
// whole panel along. The callbacks keep the raw menu pointer, so the menu has to outlive these
// buttons.
void BuildPausePanels(Runtime& rt, PauseMenu* menu) {
  GameObject* canvas = W::MakeCanvas(rt, "PauseCanvas", kPauseOrder);
  Transform* ui = &canvas->transform();

  Image* pause = W::AddDim(rt, control::kPausePanel, ui, 0.5f);
  Transform* p = &W::AddPanelCard(rt, "PauseCard", &pause->gameObject()->transform(), {520, 360}, W::kBlue)
                      ->gameObject()
                      ->transform();
  W::AddText(rt, "PauseTitle", p, {0.5f, 1}, {0, -14}, {400, 60}, Texts::Get("paused"), 42, Color::White());
  W::AddPillButton(rt, control::kResumeButton, p, {0.5f, 0.5f}, {0, -10}, {300, 86}, W::kGreen,
                   Texts::Get("resume"), 38, [menu] { menu->Resume(); });
  // Resume, 86 high and centred at -10, reaches down to -53; this button, 80 high and centred at
  // -112, starts at -72, which leaves 19 between them.
  W::AddPillButton(rt, "PauseHomeButton", p, {0.5f, 0.5f}, {0, -112}, {300, 80}, W::kOrange, Texts::Get("home"),
                   34, [menu] { menu->AskHome(); });
  pause->gameObject()->SetActive(false);

  Image* confirm = W::AddDim(rt, control::kConfirmPanel, ui, 0.55f);
  Transform* c = &W::AddPanelCard(rt, "ConfirmCard", &confirm->gameObject()->transform(), {700, 320}, W::kOrange)
                      ->gameObject()
                      ->transform();
  W::AddText(rt, "ConfirmTitle", c, {0.5f, 1}, {0, -14}, {640, 60}, Texts::Get("home"), 40, Color::White());
  W::AddText(rt, "ConfirmText", c, {0.5f, 0.5f}, {0, 10}, {640, 60}, Texts::Get("confirm_home"), 32, W::kInk);
  // At 280 wide and centred 160 either side of the middle, yes and no span -300 to -20 and 20 to
  // 300: 40 apart and 50 from the edges of the 700-wide card.
  W::AddPillButton(rt, control::kConfirmHomeButton, c, {0.5f, 0}, {-160, 40}, {280, 80}, W::kRed,
                   Texts::Get("yes"), 32, [menu] { menu->ConfirmHome(); });
  W::AddPillButton(rt, control::kCancelHomeButton, c, {0.5f, 0}, {160, 40}, {280, 80}, W::kGreen, Texts::Get("no"),
                   32, [menu] { menu->CancelHome(); });
  confirm->gameObject()->SetActive(false);

  menu->pausePanel = pause->gameObject();
  menu->confirmPanel = confirm->gameObject();
}

// Hot-seat battles: the screen between two people's turns, over the battle and its messages.
void BuildHandOver(Runtime& rt, GameObject* hud) {
  auto* handOver = hud->AddComponent<HandOver>();
  Transform* ui = &W::MakeCanvas(rt, "HandOverCanvas", kHandOverOrder)->transform();
  Image* dim = W::AddDim(rt, control::kHandOverPanel, ui, 0.72f);
  // The dim itself is the button, so a press beside the banner dismisses the panel too.
  W::MakeButton(dim, [handOver] { handOver->Dismiss(); });
  Transform* d = &dim->gameObject()->transform();
  Image* plate = W::AddImage(rt, "HandOverBanner", d, {0.5f, 0.5f}, {0, 40}, {720, 120},
                             HudArt::BannerPlate(Color{1, 1, 1, 1}));
  plate->raycastTarget = false;
  handOver->name = HudLabel::Make(rt, control::kHandOverName, &plate->gameObject()->transform(), {0.5f, 0.5f},
                                  {0, 4}, {680, 110}, 72, Color::White());
  handOver->hint = HudLabel::Make(rt, "HandOverHint", d, {0.5f, 0.5f}, {0, -90}, {1000, 50}, 36, Color::White());
  handOver->panel = dim->gameObject();
  handOver->plate = plate;
  dim->gameObject()->SetActive(false);
}

}  // namespace

void BuildBattleHud(Runtime& rt, const BattleHudTargets& targets) {
  GameObject* canvasObj = W::MakeCanvas(rt, "HudCanvas", kHudOrder);
  Transform* ui = &canvasObj->transform();
  GameObject* hud = rt.CreateObject("BattleHud");

  // Top left, beside home and the overview: pause and the speed-up.
  auto* menu = hud->AddComponent<PauseMenu>();
  // Continues the row of home (at 24) and overview (at 124): a step of 100 with buttons 84 wide
  // leaves 16 between neighbours, and the speed button follows at 324.
  Button* pauseButton =
      W::AddRoundButton(rt, control::kPauseButton, ui, {0, 1}, {224, -20}, 84, Color{0.45f, 0.5f, 0.62f, 1},
                        HudArt::IconPause(), [menu] { menu->Pause(); });
  auto* speed = hud->AddComponent<TurnSpeed>();
  Button* speedButton =
      W::AddRoundButton(rt, control::kSpeedButton, ui, {0, 1}, {324, -20}, 84, Color{0.3f, 0.62f, 0.4f, 1},
                        HudArt::IconSpeed(), [speed] { speed->Toggle(); });
  speed->face = speedButton->targetGraphic;
  BuildPausePanels(rt, menu);

  // Whose turn: the banner under the score, the arrow over the tank.
  auto* cue = hud->AddComponent<TurnCue>();
  Image* banner =
      W::AddImage(rt, "TurnBanner", ui, {0.5f, 1}, {0, -104}, {480, 80}, HudArt::BannerPlate(Color{1, 1, 1, 1}));
  // As a raycast target the banner would be the topmost widget under a finger there and, having no
  // listeners, would keep the press from controls on lower canvases.
  banner->raycastTarget = false;
  cue->banner = banner;
  cue->bannerText = HudLabel::Make(rt, control::kTurnBannerText, &banner->gameObject()->transform(), {0.5f, 0.5f},
                                   {0, 2}, {460, 70}, 44, Color::White());
  banner->gameObject()->SetActive(false);
  GameObject* arrow = rt.CreateObject("TurnArrow");
  auto* sr = arrow->AddComponent<SpriteRenderer>();
  sr->sprite = HudArt::TurnArrow();
  sr->sortingOrder = kTurnArrowOrder;
  cue->arrow = sr;
  arrow->SetActive(false);

  hud->AddComponent<SideMarks>();
  auto* numbers = hud->AddComponent<HitNumbers>();
  numbers->canvas = canvasObj->GetComponent<Canvas>();

  // The outcome, across the middle of the screen.
  auto* outcome = hud->AddComponent<OutcomeBanner>();
  Transform* outcomeUi = &W::MakeCanvas(rt, "OutcomeCanvas", kOutcomeOrder)->transform();
  // Wide enough for the winners of a hot-seat battle, named in any language.
  Image* plate = W::AddImage(rt, "OutcomeBanner", outcomeUi, {0.5f, 0.5f}, {0, 80}, {960, 140},
                             HudArt::BannerPlate(Color{1, 1, 1, 1}));
  plate->raycastTarget = false;
  outcome->plate = plate;
  outcome->label = HudLabel::Make(rt, control::kOutcomeText, &plate->gameObject()->transform(), {0.5f, 0.5f},
                                  {0, 4}, {920, 120}, 84, Color::White());
  plate->gameObject()->SetActive(false);

  // The aim numbers, just over the power bar.
  if (targets.powerBar) {
    auto* readout = hud->AddComponent<AimReadout>();
    // As a child of the bar, the label is laid out and drawn with the battle's own canvas (order
    // 10), not this one, and it vanishes whenever the bar's object is hidden.
    readout->label = HudLabel::Make(rt, "AimReadout", &targets.powerBar->gameObject()->transform(), {0.5f, 1},
                                    {0, 34}, {260, 36}, 26, Color::White());
    readout->label.Show(false);
  }

  auto* seeThrough = hud->AddComponent<SeeThroughControls>();
  for (GameObject* o : targets.topControls) seeThrough->controls.push_back(Ref<GameObject>(o));
  seeThrough->controls.push_back(Ref<GameObject>(pauseButton->gameObject()));
  seeThrough->controls.push_back(Ref<GameObject>(speedButton->gameObject()));

  // Decided once, at build time; without a DataManager the battle counts as not hot-seat and gets
  // no hand-over screen.
  if (DataManager::instance && DataManager::instance->hotseat()) BuildHandOver(rt, hud);

  auto* spectator = hud->AddComponent<SpectatorView>();
  spectator->outcome = outcome;
  for (GameObject* o : targets.humanControls) spectator->controls.push_back(Ref<GameObject>(o));
  // Shares the bottom middle with the buff buttons, which fill the band from 22 to 110 above the
  // edge. The two don't clash as long as those buttons, part of humanControls, are put away before
  // this line is shown.
  spectator->label =
      HudLabel::Make(rt, control::kWatchingText, ui, {0.5f, 0}, {0, 40}, {900, 50}, 34, Color{1, 1, 1, 0.95f});
  spectator->label.Show(false);
}

}  // namespace hf
