#include "scenes/menu_scene.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "art/battle_art.h"
#include "art/grounds.h"
#include "art/menu_art.h"
#include "battle/hotseat_plan.h"
#include "frontend/audio_manager.h"
#include "frontend/begin.h"
#include "frontend/data_manager.h"
#include "frontend/haptics.h"
#include "frontend/language_choice.h"
#include "frontend/menu_tune.h"
#include "frontend/resume_offer.h"
#include "frontend/scene_names.h"
#include "frontend/texts.h"
#include "platform/core/log.h"
#include "platform/core/runtime.h"
#include "platform/render/camera.h"
#include "platform/render/sprite_renderer.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "scenes/battle_templates.h"
#include "scenes/hotseat_panel.h"
#include "scenes/menu_backdrop.h"
#include "scenes/screen_widgets.h"
#include "scenes/sound_cues.h"
#include "shells/shell_buffs.h"

namespace hf {

namespace {

using W = ScreenWidgets;
using V = MenuSceneValues;

const Color kInk = W::kInk;

// Shows the tank count the match settings hold: that choice gold, the others blue.
class TankCountChips : public Component {
 public:
  struct Chip {
    int count;
    Ref<Image> face;
    Ref<Text> label;
  };
  std::vector<Chip> chips;

  void OnLateFrame() override {
    if (!DataManager::instance) return;
    const int chosen = DataManager::instance->playerNum;
    for (Chip& c : chips) {
      if (!c.face || !c.label) continue;
      const bool on = c.count == chosen;
      c.face->sprite = MenuArt::Chip(on ? W::kGold : W::kBlue);
      c.label->color = on ? kInk : Color::White();
    }
  }
};

// The sound manager outlives the menu, but the slider it reads is the first menu's. When the menu
// is built again its own manager copy removes itself, so the surviving manager is pointed at this
// menu's slider, and the slider shows the volume the cues have now.
class VolumeHookup : public Component {
 public:
  Ref<Slider> slider;
  void OnStart() override {
    AudioManager* am = AudioManager::instance.get();
    if (!am || !slider) return;
    if (!am->slider) am->slider = slider;
    if (!am->sounds.empty()) slider->SetValueWithoutNotify(am->sounds.front().volume);
  }
};

// The ground's name in the player's language (a ground with no entry shows its own name).
std::string GroundLabel(int map) { return Texts::Get(Grounds::Get(map).name); }

// A panel: a full-screen dim layer (the object the menu shows and hides) holding a card with a
// coloured header, its title and, unless `closable` is false, a close control at the top right.
struct Panel {
  GameObject* root = nullptr;
  Transform* card = nullptr;
};

Panel MakePanel(Runtime& rt, Transform* canvas, const std::string& name, const std::string& title, Color header,
                Vec2 size, Begin* begin, const std::string& closeName) {
  Panel p;
  Image* dim = W::AddDim(rt, name, canvas);
  p.root = dim->gameObject();
  Image* card = W::AddPanelCard(rt, name + "Card", &p.root->transform(), size, header);
  p.card = &card->gameObject()->transform();
  W::AddText(rt, name + "Title", p.card, {0.5f, 1}, {0, -14}, {size.x - 200, 60}, title, 40, Color::White());
  if (!closeName.empty()) {
    GameObject* target = p.root;
    W::AddRoundButton(rt, closeName, p.card, {1, 1}, {-18, -12}, 70, W::kRed, MenuArt::IconClose(),
                      [begin, target] { begin->ClosePanel(target); });
  }
  p.root->SetActive(false);
  return p;
}

// Where the controls of a hot-seat panel row begin, right of the row's name, and the room they
// have (to the row's right end, with the last chip's margin).
constexpr float kHotseatControlsX = 290;
constexpr float kHotseatRowRoom = 780;

// A row of the hot-seat panel: its name on the left, its controls to the right of it.
Transform* PanelRow(Runtime& rt, Transform* card, const std::string& name, float y, const std::string& label) {
  Image* row = W::AddImage(rt, name, card, {0.5f, 1}, {0, y}, {1060, 84}, nullptr, Color{0, 0, 0, 0});
  row->raycastTarget = false;
  Transform* r = &row->gameObject()->transform();
  W::AddText(rt, name + "Label", r, {0, 0.5f}, {20, 0}, {250, 50}, label, 32, kInk)->alignment = Text::Align::Left;
  return r;
}

// A chip of the hot-seat panel with its label; returns the chip.
Image* PanelChip(Runtime& rt, Transform* row, const std::string& name, float x, Vec2 size, const std::string& text,
                 std::function<void()> onClick, Text** label = nullptr, int fontSize = 30) {
  Image* face = W::AddImage(rt, name, row, {0, 0.5f}, {x, 0}, size, MenuArt::Chip(W::kBlue));
  face->pivot = {0, 0.5f};
  W::MakeButton(face, std::move(onClick));
  Text* t = W::AddText(rt, name + "Label", &face->gameObject()->transform(), {0.5f, 0.5f}, {0, 3}, size, text,
                       fontSize, Color::White());
  if (label) *label = t;
  return face;
}

void BuildHotseatPanel(Runtime& rt, Transform* canvas, Begin* begin) {
  Panel p = MakePanel(rt, canvas, control::kHotseatPanel, Texts::Get("hotseat"), W::kBlue, {1120, 600}, begin,
                      "CloseHotseatButton");
  auto* panel = p.root->AddComponent<HotseatPanel>();

  Transform* people = PanelRow(rt, p.card, "HotseatPeople", -110, Texts::Get("people"));
  for (int n = HotseatPlan::kMinPeople; n <= HotseatPlan::kMaxPeople; ++n)
    panel->peopleChips.push_back(
        PanelChip(rt, people, "HotseatPeople" + std::to_string(n),
                  kHotseatControlsX + 90.0f * static_cast<float>(n - HotseatPlan::kMinPeople), {72, 72},
                  std::to_string(n), [panel, n] { panel->SetPeople(n); }));

  Transform* sides = PanelRow(rt, p.card, "HotseatSides", -200, Texts::Get("sides"));
  for (int k = 1; k <= HotseatPlan::kMaxPeople; ++k) {
    Text* label = nullptr;
    panel->sideChips.push_back(PanelChip(
        rt, sides, "HotseatSide" + std::to_string(k), kHotseatControlsX + 158.0f * static_cast<float>(k - 1),
        {146, 72}, "", [panel, k] { panel->ToggleSide(k); }, &label));
    panel->sideLabels.push_back(label);
  }

  Transform* computers = PanelRow(rt, p.card, "HotseatComputers", -290, Texts::Get("computers"));
  PanelChip(rt, computers, "HotseatFewerComputers", kHotseatControlsX, {72, 72}, "-",
            [panel] { panel->ChangeComputers(-1); });
  panel->computersText = W::AddText(rt, "HotseatComputersText", computers, {0, 0.5f}, {kHotseatControlsX + 90, 0},
                                    {80, 60}, "0", 40, kInk);
  PanelChip(rt, computers, "HotseatMoreComputers", kHotseatControlsX + 180, {72, 72}, "+",
            [panel] { panel->ChangeComputers(1); });

  // Every ground of the table in the row's width: five at full size, more a little narrower.
  Transform* grounds = PanelRow(rt, p.card, "HotseatGrounds", -380, Texts::Get("ground"));
  const int n = Grounds::Count();
  const float step = std::min(156.0f, kHotseatRowRoom / static_cast<float>(n));
  const float chipWidth = step - 8;
  const int chipFont = static_cast<int>(22.0f * std::min(1.0f, chipWidth / 148.0f));
  for (int m = 0; m < n; ++m) {
    Text* label = nullptr;
    panel->groundChips.push_back(PanelChip(
        rt, grounds, "HotseatGround" + std::to_string(m), kHotseatControlsX + step * static_cast<float>(m),
        {chipWidth, 72}, GroundLabel(m), [panel, m] { panel->SetGround(m); }, &label, chipFont));
    panel->groundLabels.push_back(label);
  }

  W::AddPillButton(rt, control::kHotseatStartButton, p.card, {0.5f, 0}, {0, 34}, {320, 96}, W::kGreen,
                   Texts::Get("go"), 44, [panel] { panel->Start(); });
  begin->hotseat_panel = p.root;
}

void BuildMapPanel(Runtime& rt, Transform* canvas, Begin* begin) {
  // Every ground of the table: up to five in a row at the reference width, further rows below.
  const int n = Grounds::Count();
  const int columns = std::min(n, 5), rows = (n + columns - 1) / columns;
  const float bw = columns > 3 ? 210 : 300, gap = columns > 3 ? 20 : 34;
  const float rowWidth = static_cast<float>(columns) * bw + static_cast<float>(columns - 1) * gap;
  const float bh = bw * MenuArt::kPreviewHeight / MenuArt::kPreviewWidth;
  const float rowStep = bh + 84;  // a preview with its name under it
  const Vec2 size{std::max(620.0f, rowWidth + 100), 400 + rowStep * static_cast<float>(rows - 1)};
  Panel p = MakePanel(rt, canvas, control::kMapPanel, Texts::Get("choose_map"), W::kBlue, size, begin,
                      control::kCloseMapButton);
  for (int m = 0; m < n; ++m) {
    const int row = m / columns, column = m % columns;
    // A last row that is not full is centred too.
    const int inRow = std::min(columns, n - row * columns);
    const float width = static_cast<float>(inRow) * bw + static_cast<float>(inRow - 1) * gap;
    const float x = -width * 0.5f + bw * 0.5f + static_cast<float>(column) * (bw + gap);
    const float y = 4 + rowStep * (0.5f * static_cast<float>(rows - 1) - static_cast<float>(row));
    Image* preview =
        W::AddImage(rt, control::MapButton(m), p.card, {0.5f, 0.5f}, {x, 0}, {bw, bh}, MenuArt::MapPreview(m));
    preview->anchoredPosition = {x, y};
    W::MakeButton(preview, [begin, m] { begin->StartGame(m); });
    W::AddText(rt, "MapLabel" + std::to_string(m), p.card, {0.5f, 0.5f}, {x, y - bh * 0.5f - 34}, {bw, 48},
               GroundLabel(m), 34, kInk);
  }
  begin->map_panel = p.root;
}

void BuildInfoPanel(Runtime& rt, Transform* canvas, Begin* begin) {
  Panel p = MakePanel(rt, canvas, control::kInfoPanel, Texts::Get("how_to_title"), W::kGreen, {1160, 640}, begin,
                      control::kCloseInfoButton);
  const Color heading{0.16f, 0.50f, 0.14f, 1};
  auto line = [&](const std::string& name, const std::string& id, Vec2 at, float width, int size, Color c) {
    Text* t = W::AddText(rt, name, p.card, {0.5f, 0.5f}, at, {width, 40}, Texts::Get(id), size, c);
    t->alignment = Text::Align::Left;
  };
  // Left: the controls; right: the shell buffs and what they cost; under both: the bars, the
  // crate and the goal.
  line("InfoHeadingTouch", "help_controls", {-270, 200}, 520, 32, heading);
  for (int i = 1; i <= 3; ++i)
    line("InfoLineTouch" + std::to_string(i - 1), "help_touch_" + std::to_string(i),
         {-260, 200 - 48 * static_cast<float>(i)}, 520, 25, kInk);
  line("InfoHeadingBuffs", "help_buffs", {290, 200}, 520, 32, heading);
  // A line per buff under the heading, closer together when there are more than four, so that
  // they stay above the lines that run across the card.
  const float buffStep = std::min(48.0f, 192.0f / static_cast<float>(ShellBuffs::All().size()));
  for (const ShellBuff& buff : ShellBuffs::All()) {
    const int i = buff.id;
    const float y = 200 - buffStep * static_cast<float>(i);
    const float icon = std::min(40.0f, buffStep - 4);
    W::AddImage(rt, "InfoBuffIcon" + std::to_string(i), p.card, {0.5f, 0.5f}, {46, y}, {icon, icon}, buff.icon());
    line("InfoLineBuff" + std::to_string(i), buff.helpText, {330, y}, 470, 25, kInk);
  }
  line("InfoLineKeys", "help_keys", {0, -60}, 1080, 23, kInk);
  line("InfoLineBars", "help_bars", {0, -108}, 1080, 23, kInk);
  line("InfoLineCrate", "help_crate", {0, -156}, 1080, 23, kInk);
  W::AddText(rt, "InfoGoal", p.card, {0.5f, 0}, {0, 30}, {1080, 50}, Texts::Get("help_goal"), 30,
             Color{0.75f, 0.25f, 0.12f, 1});
  begin->info_panel = p.root;
}

void BuildUserPanel(Runtime& rt, Transform* canvas, Begin* begin) {
  Panel p = MakePanel(rt, canvas, control::kUserPanel, Texts::Get("my_record"), W::kPurple, {640, 380}, begin,
                      control::kCloseUserButton);
  Image* avatar =
      W::AddImage(rt, "Avatar", p.card, {0.5f, 0.5f}, {-190, -30}, {150, 150}, BattleArt::RoundButton(W::kPurple));
  W::AddImage(rt, "AvatarIcon", &avatar->gameObject()->transform(), {0.5f, 0.5f}, {0, 0}, {118, 118},
              MenuArt::IconUser());
  Text* best = W::AddText(rt, control::kMaxScoreText, p.card, {0.5f, 0.5f}, {80, -30}, {380, 80},
                          Texts::Get("best_score") + "0", 48, kInk);
  best->alignment = Text::Align::Left;
  begin->user_panel = p.root;
  begin->maxScore_text = best;
}

void BuildWaitPanel(Runtime& rt, Transform* canvas, Begin* begin) {
  // Its only way out is the cancel control: hiding the panel alone would leave the routine to
  // load the battle anyway.
  Panel p =
      MakePanel(rt, canvas, control::kWaitPanel, Texts::Get("quick_match"), W::kOrange, {660, 360}, begin, "");
  Text* info = W::AddText(rt, control::kWaitInfoText, p.card, {0.5f, 0.5f}, {0, 20}, {600, 70},
                          Texts::Get("matching"), 44, kInk);
  W::AddPillButton(rt, control::kCancelWaitButton, p.card, {0.5f, 0}, {0, 36}, {220, 78}, W::kRed,
                   Texts::Get("cancel"), 34, [begin] { begin->StopWaitingForPlayer(); });
  begin->wait_panel = p.root;
  begin->wait_info = info;
}

// The list of languages: one control per language the texts hold, in that language; a choice is
// kept for later runs and the menu is built again in it.
GameObject* BuildLanguagePanel(Runtime& rt, Transform* canvas, Begin* begin) {
  const auto list = Texts::Languages();
  const int n = static_cast<int>(list.size());
  const int columns = n > 5 ? 2 : 1, rows = (n + columns - 1) / columns;
  constexpr float kStep = 86, kPill = 360;
  const Vec2 size{60 + static_cast<float>(columns) * (kPill + 30), 150 + kStep * static_cast<float>(rows)};
  Panel p = MakePanel(rt, canvas, control::kLanguagePanel, Texts::Get("choose_language"), W::kBlue, size, begin,
                      control::kCloseLanguageButton);
  for (int i = 0; i < n; ++i) {
    const std::string code(list[static_cast<size_t>(i)].code);
    const int row = i / columns, column = i % columns;
    const float x = (static_cast<float>(column) - 0.5f * static_cast<float>(columns - 1)) * (kPill + 30);
    const float y = -110 - kStep * static_cast<float>(row);
    // The current language in gold with dark letters, as the menu marks a choice elsewhere.
    const bool current = code == Texts::Current();
    Button* b = W::AddPillButton(rt, control::LanguageOption(code), p.card, {0.5f, 1}, {x, y}, {kPill, 72},
                                 current ? W::kGold : W::kGreen, std::string(list[static_cast<size_t>(i)].name),
                                 32, [code] {
                                   PlayCue("click1");
                                   LanguageChoice::Choose(code);
                                   LoadScene(kMenuScene);
                                 });
    if (current)
      if (auto* label = b->gameObject()->GetComponentInChildren<Text>(true)) label->color = kInk;
  }
  return p.root;
}

// A round button with a small dark caption under it.
Button* CaptionedButton(Runtime& rt, const std::string& name, Transform* parent, Vec2 corner, Vec2 offset, Color c,
                        SpritePtr icon, const std::string& caption, std::function<void()> onClick) {
  Button* b = W::AddRoundButton(rt, name, parent, corner, offset, 88, c, std::move(icon), std::move(onClick));
  W::AddText(rt, name + "Caption", &b->gameObject()->transform(), {0.5f, 0}, {0, -34}, {140, 34}, caption, 24,
             kInk);
  return b;
}

}  // namespace

void BuildMenuScene(Runtime& rt) {
  Runtime::BuildScope scope(rt);

  MenuBackdrop::Build(rt, 0);

  // The run's match settings and sound manager. On a later visit to the menu both copies find the
  // run's instances and remove themselves.
  GameObject* dataObj = rt.CreateObject("DataManager");
  dataObj->AddComponent<DataManager>();
  GameObject* audioObj = rt.CreateObject("AudioManager");
  auto* audio = audioObj->AddComponent<AudioManager>();
  audio->sounds = GameSoundCues();

  GameObject* beginObj = rt.CreateObject("Begin");
  auto* begin = beginObj->AddComponent<Begin>();
  beginObj->AddComponent<MenuTune>();

  GameObject* canvasObj = W::MakeCanvas(rt, "MenuCanvas", 10);
  Transform* ui = &canvasObj->transform();

  // The title.
  Image* ribbon = W::AddImage(rt, "TitleRibbon", ui, {0.5f, 1}, {0, -14}, {760, 170}, MenuArt::TitleRibbon());
  Transform* rt_ = &ribbon->gameObject()->transform();
  W::AddText(rt, "TitleShadow", rt_, {0.5f, 0.5f}, {4, 18 - 4}, {600, 90}, "Hillfire", 76,
             Color{0.45f, 0.1f, 0.05f, 0.8f});
  W::AddText(rt, "Title", rt_, {0.5f, 0.5f}, {0, 18}, {600, 90}, "Hillfire", 76, Color::White());
  W::AddText(rt, "Subtitle", rt_, {0.5f, 0.5f}, {0, -38}, {600, 40}, Texts::Get("subtitle"), 26,
             Color{1.0f, 0.95f, 0.7f, 1});

  // The main column: start, quick match, multiplayer.
  W::AddPillButton(rt, control::kStartButton, ui, {0.5f, 0.5f}, {0, 80}, {400, 112}, W::kGreen,
                   Texts::Get("start"), 50, [begin] { begin->ChooseMap(); });
  // Beside it, while there is one: the battle the program was stopped in, taken up again.
  if (ResumeOffer::offered())
    W::AddPillButton(rt, control::kResumeBattleButton, ui, {0.5f, 0.5f}, {340, 80}, {244, 86}, W::kOrange,
                     Texts::Get("resume"), 30, [] { ResumeOffer::Request(); });
  W::AddPillButton(rt, control::kQuickMatchButton, ui, {0.5f, 0.5f}, {-264, -40}, {244, 86}, W::kOrange,
                   Texts::Get("quick_match"), 34, [begin] { begin->StartRoutine(begin->WaitingForPlayer()); });
  W::AddPillButton(rt, control::kMultiplayerButton, ui, {0.5f, 0.5f}, {0, -40}, {244, 86}, W::kBlue,
                   Texts::Get("multiplayer"), 34, [begin] { begin->MultiplayerStartGame(); });
  // Beside it, in the same look: several people on this device.
  W::AddPillButton(rt, control::kHotseatButton, ui, {0.5f, 0.5f}, {264, -40}, {244, 86}, W::kBlue,
                   Texts::Get("hotseat"), 34, [begin] { begin->OpenHotseat(); });

  // The tank count, 2 to 7, over a strip at the bottom.
  {
    const int n = V::kMaxTanks - V::kMinTanks + 1;
    const float chip = 64, step = 78;
    const float width = 200 + static_cast<float>(n) * step + 16;
    Image* strip = W::AddImage(rt, "TankCountStrip", ui, {0.5f, 0.5f}, {0, -150}, {width, 96},
                               MenuArt::Strip(static_cast<int>(width), 96));
    Transform* s = &strip->gameObject()->transform();
    W::AddText(rt, "TankCountLabel", s, {0, 0.5f}, {24, 0}, {176, 50}, Texts::Get("tank_count"), 32,
               Color::White())
        ->alignment = Text::Align::Left;
    auto* chips = strip->gameObject()->AddComponent<TankCountChips>();
    for (int k = V::kMinTanks; k <= V::kMaxTanks; ++k) {
      const float x = 200 + step * static_cast<float>(k - V::kMinTanks) + step * 0.5f;
      Image* face = W::AddImage(rt, control::PlayerNum(k), s, {0, 0.5f}, {x - chip * 0.5f, 0}, {chip, chip},
                                MenuArt::Chip(W::kBlue));
      face->pivot = {0, 0.5f};
      W::MakeButton(face, [begin, k] { begin->ChangePlayerNum(k); });
      Text* label = W::AddText(rt, "PlayerNumLabel" + std::to_string(k), &face->gameObject()->transform(),
                               {0.5f, 0.5f}, {0, 3}, {chip, chip}, std::to_string(k), 34, Color::White());
      chips->chips.push_back({k, face, label});
    }
  }

  // Bottom left: the sound switch (the pair shows one control at a time) and the volume.
  {
    Image* strip = W::AddImage(rt, "SoundStrip", ui, {0, 0}, {20, 20}, {440, 110}, MenuArt::Strip(440, 110));
    Transform* s = &strip->gameObject()->transform();
    Button* on = W::AddRoundButton(rt, control::kSoundOnButton, s, {0, 0.5f}, {12, 0}, 88, W::kBlue,
                                   MenuArt::IconSoundOn(), [begin] { begin->SetSound(); });
    Button* off =
        W::AddRoundButton(rt, control::kSoundOffButton, s, {0, 0.5f}, {12, 0}, 88, Color{0.55f, 0.58f, 0.66f, 1},
                          MenuArt::IconSoundOff(), [begin] { begin->SetSound(); });
    begin->sound_btn.push_back(on->gameObject());
    begin->sound_btn.push_back(off->gameObject());
    // As a fresh run starts (sound on); the menu's first frame shows the pair as the switch stands.
    off->gameObject()->SetActive(false);
    W::AddText(rt, "VolumeLabel", s, {0, 0.5f}, {116, 22}, {300, 36}, Texts::Get("volume"), 26, Color::White())
        ->alignment = Text::Align::Left;
    GameObject* so = rt.CreateObject(control::kVolumeSlider, s);
    auto* slider = so->AddComponent<Slider>();
    slider->Place({0, 0.5f}, {116, -16}, {300, 34});
    slider->trackSprite = BattleArt::BarFrame();
    slider->fillSprite = BattleArt::BarFill();
    slider->handleSprite = BattleArt::JoystickKnob();
    slider->trackColor = Color::White();
    slider->fillColor = Color{0.35f, 0.75f, 1.0f, 1};
    slider->handleColor = Color::White();
    slider->handleSize = 48;
    slider->SetValueWithoutNotify(1.0f);
    slider->onValueChanged.AddListener([](float) {
      if (AudioManager::instance) AudioManager::instance->SetVolume();
    });
    audio->slider = slider;
    so->AddComponent<VolumeHookup>()->slider = slider;
  }

  // The corners: coins on the left, how to play and the player's record on the right.
  CaptionedButton(rt, control::kCoinButton, ui, {0, 1}, {26, -22}, W::kGold, MenuArt::IconCoin(),
                  Texts::Get("coins"), [begin] { begin->AddCoin(); });
  CaptionedButton(rt, control::kInfoButton, ui, {1, 1}, {-130, -22}, W::kGreen, MenuArt::IconInfo(),
                  Texts::Get("how_to"), [begin] { begin->OpenInfo(); });
  CaptionedButton(rt, control::kUserButton, ui, {1, 1}, {-26, -22}, W::kPurple, MenuArt::IconUser(),
                  Texts::Get("record"), [begin] { begin->OpenUser(); });
  // The language: the current one's own name; it opens the list, where each language is written
  // in itself, so a player who cannot read this one still finds theirs.
  auto languages = std::make_shared<Ref<GameObject>>();  // the list, built with the panels below
  W::AddPillButton(rt, control::kLanguageButton, ui, {1, 0}, {-24, 24}, {170, 66}, W::kBlue,
                   std::string(Texts::Find(Texts::Current())->name), 26, [languages] {
                     PlayCue("click1");
                     if (*languages) (*languages)->SetActive(true);
                   });
  // Beside it, where the device can vibrate: the battle's touch feedback on or off (the menu is
  // built again to show the new state).
  if (Haptics::offered())
    W::AddPillButton(rt, "VibrationButton", ui, {1, 0}, {-190, 24}, {200, 66}, W::kBlue,
                     Texts::Get(Haptics::enabled() ? "vibration_on" : "vibration_off"), 26, [] {
                       Haptics::Switch();
                       Events::Emit("vibration", {{"on", Haptics::enabled()}});
                       LoadScene(kMenuScene);
                     });

  // The panels, over everything else; the waiting panel last, on top of all.
  BuildMapPanel(rt, ui, begin);
  BuildInfoPanel(rt, ui, begin);
  BuildUserPanel(rt, ui, begin);
  BuildHotseatPanel(rt, ui, begin);
  BuildWaitPanel(rt, ui, begin);
  *languages = BuildLanguagePanel(rt, ui, begin);
  // Over everything: a best score that was reset or could not be kept. It sits in the gap between
  // the volume strip (to 460 from the left) and the language button (from 174 from the right).
  W::AddSettingsNotice(rt, (460.0f - 174.0f) / 2);
}

}  // namespace hf
