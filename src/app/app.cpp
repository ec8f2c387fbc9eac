#include "app/app.h"

#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <thread>
#include <vector>

#include "app/autoplay_pilot.h"
#include "app/battle_replay.h"
#include "app/launch_settings.h"
#include "app/options.h"
#include "app/run_summary.h"
#include "frontend/data_manager.h"
#include "frontend/haptics.h"
#include "frontend/language_choice.h"
#include "frontend/resume_offer.h"
#include "frontend/scene_names.h"
#include "frontend/texts.h"
#include "platform/audio/audio_system.h"
#include "platform/core/frame_pacer.h"
#include "platform/core/host_page.h"
#include "platform/core/main_loop.h"
#include "platform/core/parallel.h"
#include "platform/core/runtime.h"
#include "platform/input/input.h"
#include "platform/input/input_injector.h"
#include "platform/input/input_system.h"
#include "platform/render/camera.h"
#include "platform/render/display.h"
#include "platform/storage/settings.h"
#include "platform/storage/settings_store.h"
#include "platform/ui/ui_system.h"
#include "platform/ui/widget.h"
#include "scenes/scenes.h"

namespace hf {

namespace {

namespace fs = std::filesystem;
using WallClock = std::chrono::steady_clock;
// Command-line taps press as the mouse does (pointer 0, the primary button).
constexpr int kTapPointer = 0;
// Exit codes (also in --help): a run whose output was lost must not pass for a good one.
constexpr int kExitOutputLost = 1;
constexpr int kExitUsage = 2;

bool HaveDisplayServer() {
  if (HostPage::present()) return true;  // the page's canvas
  const char* x = std::getenv("DISPLAY");
  const char* w = std::getenv("WAYLAND_DISPLAY");
  return (x && *x) || (w && *w);
}

// "battle" -> 1, "7" -> 7, unknown -> -1 (a number too large for an int among them).
int ResolveScene(const Runtime& rt, const std::string& s) {
  if (!s.empty() && s.find_first_not_of("0123456789") == std::string::npos) {
    int n = -1;
    const auto [next, ec] = std::from_chars(s.data(), s.data() + s.size(), n);
    return ec == std::errc() && next == s.data() + s.size() && rt.HasScene(n) ? n : -1;
  }
  return rt.SceneIndexByName(s);
}

// "shot.png" with frame 120 of several -> "shot-120.png".
std::string ShotPath(const std::string& base, long frame, bool several) {
  if (!several) return base;
  std::filesystem::path p(base);
  std::string stem = p.stem().string() + "-" + std::to_string(frame);
  return (p.parent_path() / (stem + p.extension().string())).string();
}

// The whole file, read with a limit: a replay of a long battle is a few hundred kilobytes.
std::optional<Replay> ReadReplayFile(const std::string& path, std::string& why) {
  constexpr std::uintmax_t kMaxBytes = 64u << 20;
  std::error_code ec;
  const std::uintmax_t size = std::filesystem::file_size(path, ec);
  if (ec) {
    why = "cannot read it: " + ec.message();
    return std::nullopt;
  }
  if (size > kMaxBytes) {
    why = "it is too large to be a replay";
    return std::nullopt;
  }
  std::ifstream in(path, std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (!in && !in.eof()) {
    why = "cannot read it";
    return std::nullopt;
  }
  ReplayRead read = ParseReplay(text);
  if (!read.replay) why = read.error;
  return read.replay;
}

// The game's scenes paint their art in code and keep most of it for the run. Building each once
// in a scratch runtime, before the first frame, keeps that work out of the frames that load them
// (a battle started from the menu would otherwise stall for its ground pictures). The battle is
// built on the ground the run starts with, so that is the one painted. The menu's landscape is
// not: it is painted when first drawn and let go with its screen.
void PaintSceneArt(std::optional<int> map) {
  Runtime scratch;
  scratch.logs().SetCapture(false);
  RegisterScenes(scratch);
  if (map) {
    Runtime::BuildScope scope(scratch);
    scratch.CreateObject("DataManager")->AddComponent<DataManager>()->mapNum = *map;
  }
  for (int scene : {kMenuScene, kBattleScene, kResultsScene})
    if (scratch.HasScene(scene)) scratch.LoadSceneNow(scene);
}

}  // namespace

int RunApp(int argc, char** argv) {
  ParseOutcome parsed = ParseOptions(argc, argv);
  if (!parsed.options) return parsed.exitCode;
  AppOptions opt = *parsed.options;
  // A replay is read before anything else: one that cannot be played is refused at once.
  std::optional<Replay> replay;
  if (!opt.replayPath.empty()) {
    std::string why;
    replay = ReadReplayFile(opt.replayPath, why);
    if (!replay) {
      std::fprintf(stderr, "hillfire: --replay \"%s\": %s\n", opt.replayPath.c_str(), why.c_str());
      return kExitUsage;
    }
    opt.width = replay->screenWidth;
    opt.height = replay->screenHeight;
    opt.map = replay->setup.map;
    opt.autoplay = false;  // the replay is all the input there is
  }

  bool headless = opt.headless || !HaveDisplayServer();
  if (!opt.headless && headless) std::fprintf(stderr, "hillfire: no display found; running headless\n");

  // The summary listens to the runtime's event log, so it must outlive the runtime: objects
  // removed while the runtime closes may still write lines.
  RunSummary summary;
  Runtime rt;
  rt.random().Seed(opt.seed);
  if (!rt.logs().OpenDebugFile(opt.logPath)) {
    std::fprintf(stderr, "hillfire: cannot write the log file '%s': %s\n", opt.logPath.c_str(),
                 std::strerror(errno));
    return kExitOutputLost;
  }
  rt.logs().SetDebugToStderr(opt.verbose);
  if (!rt.logs().OpenEventFile(opt.eventsPath)) {
    std::fprintf(stderr, "hillfire: cannot write the event log '%s': %s\n", opt.eventsPath.c_str(),
                 std::strerror(errno));
    return kExitOutputLost;
  }
  summary.Attach(rt.logs());
  // The page follows the game through its event lines (its test waits for a battle's first turn).
  if (HostPage::present()) rt.logs().AddListener([](const nlohmann::json& e) { HostPage::Post(e); });
  // ... and touches the controls where the interface laid them out, found by name.
  HostPage::SetControlFinder([&rt](const std::string& name) -> std::optional<HostPage::ControlBox> {
    GameObject* o = rt.Find(name);
    auto* w = o ? o->GetComponent<Widget>() : nullptr;
    if (!w || !w->laidOut()) return std::nullopt;
    const Rect r = w->screenRect();
    return HostPage::ControlBox{r.x, r.y, r.width, r.height};
  });

  SettingsStore::Configure(opt.dataDir.empty() ? SettingsStore::DefaultFolder() : fs::path(opt.dataDir),
                           {DataManager::kStoredRange, LanguageChoice::StoredRange()});
  LanguageChoice::Apply(opt.language);
  // The page learns the stored best score and the language at once (its test checks that a
  // reload keeps them).
  if (HostPage::present())
    HostPage::Post({{"type", "ready"},
                    {"best_score", Settings::GetInt("score")},
                    {"language", std::string(Texts::Current())},
                    {"vibration", Haptics::enabled()}});

  // Input first: the interface reads it in the same frame hook.
  InputSystem& input = rt.Service<InputSystem>();
  AudioSystem::SetSilent(headless);
  // Positional cues are heard from the main camera.
  AudioSystem::SetListenerLocator([]() -> std::optional<Vec3> {
    Camera* c = Camera::main();
    if (!c) return std::nullopt;
    return c->transform()->position();
  });
  rt.Service<AudioSystem>();
  UiSystem& ui = rt.Service<UiSystem>();
  // Every battle's replay is kept in the data folder, unless this run plays one.
  BattleReplay& replays = rt.Service<BattleReplay>();
  const std::filesystem::path dataFolder =
      opt.dataDir.empty() ? SettingsStore::DefaultFolder() : std::filesystem::path(opt.dataDir);
  const std::filesystem::path replayFolder = dataFolder.empty() ? dataFolder : dataFolder / "replays";
  if (replay) {
    replays.Play(*replay);
  } else if (!replayFolder.empty()) {
    replays.RecordInto(replayFolder);
    // A battle the program was stopped in is offered on the menu (or taken up at once).
    ResumeOffer::Offer(BattleReplay::Unfinished(replayFolder).has_value());
    if (opt.resume) {
      if (ResumeOffer::offered())
        ResumeOffer::Request();
      else
        std::fprintf(stderr, "hillfire: --resume: no battle to take up; starting as usual\n");
    }
  }

  // The window, or offscreen frames for screenshots.
  std::unique_ptr<Display> display;
  const bool wantShots = !opt.screenshotPath.empty();
  if (!headless || wantShots || opt.drawFps > 0) {
    DisplayOptions d;
    d.offscreen = headless;
    d.width = opt.width;
    d.height = opt.height;
    d.largestTexture = opt.largestTexture;
    display = Display::Open(d);
    if (!display && !headless) {
      std::fprintf(stderr, "hillfire: cannot open a window; running headless\n");
      headless = true;
      d.offscreen = true;
      if (wantShots || opt.drawFps > 0) display = Display::Open(d);
    }
    if ((wantShots || opt.drawFps > 0) && !display) {
      std::fprintf(stderr, "hillfire: cannot draw offscreen frames for --screenshot or --draw-fps\n");
      return kExitUsage;
    }
  }
  if (display) {
    ui.AttachTo(*display);
    if (!display->offscreen()) input.AttachRenderer(display->renderer());
  } else {
    input.SetPollSdl(false);
    Screen::SetSize(opt.width, opt.height);
  }

  RegisterScenes(rt);
  // Before the art is painted: a scene that does not exist is refused at once.
  int first = ResolveScene(rt, opt.scene);
  if (first < 0 && opt.scene == "0" && rt.HasScene(kBattleScene))
    first = kBattleScene;  // no menu built in: straight to battle
  if (first < 0) {
    std::fprintf(stderr, "hillfire: --scene \"%s\": no such scene; see --help\n", opt.scene.c_str());
    return kExitUsage;
  }
  // The threads that whole-picture work inside a frame is spread over (a ground's picture, bits
  // and first collider), made before the first frame rather than in it.
  Parallel::Start();
  PaintSceneArt(opt.map);
  std::unique_ptr<AutoplayPilot> pilot;
  // A replay runs its saved frames and no more (however long the battle was).
  long maxFrames = replay ? opt.maxFrames : FrameCap(opt, headless);
  if (replay) {
    // The run as it stood when the battle began, then its frames and no more.
    BattleReplay::Start(rt, *replay);
    rt.LoadSceneNow(kBattleScene);
    BattleReplay::AfterLoad(rt, *replay);
    maxFrames = maxFrames < 0 ? replay->saved : std::min(maxFrames, replay->saved);
  } else {
    LaunchSettings::Apply(rt, opt.map, opt.tanks, opt.hotseat);
    if (opt.autoplay) pilot = std::make_unique<AutoplayPilot>(rt, opt.battles, opt.seed);
    rt.LoadSceneNow(first);
  }

  auto wallStart = WallClock::now();
  long frames = 0;
  bool quit = false;
  bool lastShotTaken = false;
  const bool several = opt.screenshotFrames.size() > 1;
  int shotsLost = 0;
  auto takeShot = [&](long frame) {
    std::string path = ShotPath(opt.screenshotPath, frame, several);
    display->DrawFrame(rt);
    std::string err;
    if (!display->SaveScreenshot(path, &err)) {
      std::fprintf(stderr, "hillfire: %s\n", err.c_str());
      ++shotsLost;
    }
  };

  // Takes up the battle the program was last stopped in: its replay is played to its last saved
  // frame (at once, without drawing), and the battle goes on live from there.
  bool catchingUp = false;
  auto resume = [&]() {
    const std::optional<std::filesystem::path> file = BattleReplay::Unfinished(replayFolder);
    if (!file) return;
    std::ifstream in(*file, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ReplayRead read = ParseReplay(text);
    if (!read.replay) return;
    replays.Resume(*read.replay, *file, read.goodBytes);
    BattleReplay::Start(rt, *read.replay);
    rt.LoadSceneNow(kBattleScene);
    BattleReplay::AfterLoad(rt, *read.replay);
    catchingUp = true;
  };

  // One game frame of exactly 1/60 s, as every screen runs them; false once the run is over.
  auto gameFrame = [&]() -> bool {
    if (quit || (maxFrames >= 0 && frames >= maxFrames)) return false;
    // Taps given on the command line travel the same road as a finger.
    for (const AppOptions::Tap& tap : opt.taps) {
      Vec2 at{tap.x, static_cast<float>(Screen::height()) - tap.y};
      if (tap.frame == frames + 1) InputInjector::PointerDown(kTapPointer, at);
      if (tap.frame + 2 == frames + 1) InputInjector::PointerUp(kTapPointer);
    }
    auto t0 = WallClock::now();
    rt.Frame(FramePacer::kFrameSeconds);
    auto t1 = WallClock::now();
    const double frameMs = std::chrono::duration<double, std::milli>(t1 - t0).count();
    summary.AddFrameTime(frameMs);
    ++frames;
    // A frame over its 60 fps budget is worth knowing about (stderr only: the logs stay repeatable).
    if (opt.verbose && frameMs > 16.0)
      std::fprintf(stderr, "hillfire: frame %ld took %.1f ms (scene %d)\n", frames, frameMs, rt.currentScene());
    if (wantShots)
      for (long f : opt.screenshotFrames)
        if (f == frames) takeShot(f);
    if (display && !headless && Input::GetKeyDown(Key::F11)) display->ToggleFullscreen();
    if (input.quitRequested()) quit = true;
    if (pilot && pilot->finished()) quit = true;
    if (ResumeOffer::TakeRequest()) resume();
    if (catchingUp && !replays.catchingUp()) {
      // Live from here: the screen is this run's again (a change of size is input like any).
      catchingUp = false;
      if (display && !display->offscreen())
        Screen::SetSize(display->width(), display->height());
      else
        Screen::SetSize(opt.width, opt.height);
    }
    return !quit;
  };

  // What one draw is worth in game frames: headless, one frame each time (as fast as the CPU
  // allows); a window or the page, as many as the real time since the last draw asks
  // (FramePacer), or a virtual clock's (--draw-fps). Sped up, each of those is several frames.
  FramePacer pacer;
  const bool drawing = display && (!headless || opt.drawFps > 0);
  auto lastDraw = WallClock::now();
  auto tick = [&]() -> bool {
    // The page is hidden or held upright: no game time passes.
    if (HostPage::holding()) {
      pacer.Reset();
      lastDraw = WallClock::now();
      return true;
    }
    // A battle being taken up runs its saved frames at once (a quarter second at a time, so a
    // window or the page stays alive), then plays on at the screen's pace.
    if (catchingUp) {
      const auto until = WallClock::now() + std::chrono::milliseconds(250);
      while (catchingUp && WallClock::now() < until)
        if (!gameFrame()) return false;
      pacer.Reset();
      lastDraw = WallClock::now();
    }
    int due = 1;
    if (drawing) {
      const auto now = WallClock::now();
      const double real =
          opt.drawFps > 0 ? 1.0 / opt.drawFps : std::chrono::duration<double>(now - lastDraw).count();
      lastDraw = now;
      // The first draw has a whole frame behind it, so the first frame does not wait a draw.
      due = frames == 0 ? std::max(1, pacer.Due(real)) : pacer.Due(real);
    }
    for (int slot = 0; slot < due; ++slot)
      for (int k = 0, n = rt.clock().framesPerDraw; k < n; ++k)
        if (!gameFrame()) return false;
    if (quit || (maxFrames >= 0 && frames >= maxFrames)) return false;
    if (drawing) {
      display->DrawFrame(rt);
      if (!headless) {
        display->Present();
        HostPage::FrameShown();
      }
      // Pace the draws when the renderer does not wait for the screen.
      if (!headless && !MainLoop::pacedByHost())
        std::this_thread::sleep_until(lastDraw +
                                      std::chrono::microseconds(1000000 / FramePacer::kFramesPerSecond));
    }
    return true;
  };

  auto finish = [&]() -> int {
    if (wantShots)
      for (long f : opt.screenshotFrames)
        if (f == -1 && !lastShotTaken) {
          takeShot(frames);
          lastShotTaken = true;
        }

    double wall = std::chrono::duration<double>(WallClock::now() - wallStart).count();
    rt.logs().Flush();
    summary.SetCraterTimes(rt.craterWork().totals());
    // What the disk holds: a best score that could not be written is not reported as kept.
    nlohmann::json line = summary.Build(frames, wall, SettingsStore::Process().StoredInt(DataManager::kScoreKey));
    if (pilot) pilot->AddToSummary(line);
    std::cout << line.dump() << std::endl;

    // What was asked for and not written makes the run a failure, each loss named once.
    std::vector<std::string> lost = rt.logs().writeFaults();
    if (shotsLost > 0) lost.push_back(std::to_string(shotsLost) + " screenshot(s) could not be saved");
    if (!std::cout) lost.push_back("cannot write the run summary to standard output");
    for (const std::string& l : lost) std::fprintf(stderr, "hillfire: %s\n", l.c_str());
    return lost.empty() ? 0 : kExitOutputLost;
  };

  return MainLoop::Run(tick, finish);
}

}  // namespace hf
