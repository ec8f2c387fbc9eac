#include "scenes/results_scene.h"

#include "art/battle_art.h"
#include "art/grounds.h"
#include "art/menu_art.h"
#include "battle/game_over.h"
#include "frontend/data_manager.h"
#include "frontend/scene_names.h"
#include "frontend/texts.h"
#include "hud/best_score_line.h"
#include "platform/core/runtime.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "scenes/menu_backdrop.h"
#include "scenes/screen_widgets.h"

namespace hf {

namespace {

using W = ScreenWidgets;

Button* LabelledRoundButton(Runtime& rt, const char* name, Transform* parent, Vec2 offset, Color c, SpritePtr icon,
                            const char* caption, std::function<void()> onClick) {
  Button* b = W::AddRoundButton(rt, name, parent, {0.5f, 0}, offset, 112, c, std::move(icon), std::move(onClick));
  W::AddText(rt, std::string(name) + "Caption", &b->gameObject()->transform(), {0.5f, 0}, {0, -40}, {200, 40},
             caption, 28, W::kInk);
  return b;
}

}  // namespace

void BuildResultsScene(Runtime& rt) {
  Runtime::BuildScope scope(rt);
  // The landscape of the ground just played (the match settings still hold its number).
  const int look = DataManager::instance ? DataManager::instance->mapNum : 0;
  MenuBackdrop::Build(rt, look >= 0 && look < Grounds::Count() ? look : 0);

  GameObject* canvasObj = W::MakeCanvas(rt, "ResultsCanvas", 10);
  Transform* ui = &canvasObj->transform();
  Image* dim = W::AddImage(rt, "Dim", ui, {0.5f, 0.5f}, {0, 0}, {0, 0}, nullptr, Color{0.02f, 0.03f, 0.08f, 0.2f});
  dim->Stretch();

  // Tall enough for the best-score line between the score and the two controls.
  const Vec2 size{720, 636};
  Image* card = W::AddPanelCard(rt, "ResultsCard", ui, size, Color{0.20f, 0.24f, 0.42f, 1});
  Transform* c = &card->gameObject()->transform();
  W::AddText(rt, "Heading", c, {0.5f, 1}, {0, -14}, {500, 60}, Texts::Get("battle_report"), 40, Color::White());

  // The outcome on a dark plate, where both the green and the red read clearly.
  Image* plate = W::AddImage(rt, "TitlePlate", c, {0.5f, 1}, {0, -108}, {460, 140}, MenuArt::Plate(460, 140));
  Text* title = W::AddText(rt, "Title", &plate->gameObject()->transform(), {0.5f, 0.5f}, {0, 0}, {420, 130}, "",
                           104, Color::White());
  Text* score = W::AddText(rt, control::kScoreText, c, {0.5f, 1}, {0, -266}, {600, 64}, "score:0", 52, W::kInk);
  Text* killnum = W::AddText(rt, control::kKillnumText, c, {0.5f, 1}, {0, -326}, {600, 40},
                             Texts::Get("battle_over"), 28, Color{0.42f, 0.40f, 0.48f, 1});

  // The best score, read before the controller below stores this battle's.
  auto* bestLine = rt.CreateObject("BestScoreLine")->AddComponent<BestScoreLine>();
  bestLine->best =
      W::AddText(rt, "BestScoreText", c, {0.5f, 1}, {-40, -374}, {420, 44}, "", 32, Color{0.30f, 0.22f, 0.55f, 1});
  bestLine->newRecord =
      W::AddText(rt, "NewRecordText", c, {0.5f, 1}, {210, -374}, {220, 44}, "", 32, Color{0.90f, 0.35f, 0.10f, 1});

  GameObject* ctl = rt.CreateObject("GameOver");
  auto* over = ctl->AddComponent<GameOver>();
  over->title = title;
  over->score = score;
  over->killnum = killnum;
  // Hot-seat battles: each person's score, two to a row where the single score stands.
  for (int k = 0; k < 4; ++k) {
    const Vec2 at{k % 2 ? 150.0f : -150.0f, k < 2 ? -262.0f : -318.0f};
    Text* t = W::AddText(rt, "PersonScore" + std::to_string(k + 1), c, {0.5f, 1}, at, {290, 52}, "", 40, W::kInk);
    t->gameObject()->SetActive(false);
    over->personScores.push_back(t);
  }

  LabelledRoundButton(rt, control::kHomeButton, c, {-120, 72}, W::kOrange, BattleArt::IconHome(),
                      Texts::Get("home").c_str(), [over] { over->BackHome(); });
  LabelledRoundButton(rt, control::kRestartButton, c, {120, 72}, W::kGreen, MenuArt::IconRestart(),
                      Texts::Get("again").c_str(), [over] { over->ReStart(); });
  // Over everything: a best score that was reset or could not be kept.
  W::AddSettingsNotice(rt);
}

}  // namespace hf
