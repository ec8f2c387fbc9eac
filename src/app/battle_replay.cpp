#include "app/battle_replay.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <iterator>
#include <system_error>
#include <vector>

#include "app/launch_settings.h"
#include "frontend/data_manager.h"
#include "frontend/language_choice.h"
#include "frontend/scene_names.h"
#include "frontend/texts.h"
#include "platform/core/screen.h"
#include "platform/input/input_system.h"
#include "platform/storage/browser_storage.h"

namespace hf {

namespace fs = std::filesystem;

namespace {

// Input is written out at least this often (frames), so a killed program loses at most a second.
constexpr long kFlushEvery = 60;

enum class Mode { Off, Record, Play };

std::string NewName(const fs::path& folder) {
  const auto now = std::chrono::system_clock::now();
  const std::time_t t = std::chrono::system_clock::to_time_t(now);
  const long ms = static_cast<long>(
      std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000);
  std::tm tm{};
  gmtime_r(&t, &tm);
  char stamp[40];
  std::snprintf(stamp, sizeof stamp, "%04d%02d%02d-%02d%02d%02d-%03ld", tm.tm_year + 1900, tm.tm_mon + 1,
                tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, ms);
  std::string name = std::string("battle-") + stamp + BattleReplay::kExtension;
  std::error_code ec;
  for (int n = 2; fs::exists(folder / name, ec); ++n)
    name = std::string("battle-") + stamp + "-" + std::to_string(n) + BattleReplay::kExtension;
  return name;
}

// The replays of a folder, oldest first (their names begin with the time they were begun).
std::vector<fs::path> ReplaysIn(const fs::path& folder) {
  std::vector<fs::path> out;
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
    if (it->is_regular_file(ec) && it->path().extension() == BattleReplay::kExtension) out.push_back(it->path());
  std::sort(out.begin(), out.end());
  return out;
}

BattleSetup CurrentSetup() {
  BattleSetup s;
  if (DataManager* dm = DataManager::instance.get()) {
    s.map = dm->mapNum;
    s.tanks = dm->playerNum;
    s.hotseatPeople = dm->hotseatPeople;
    s.hotseatSides = dm->hotseatSides;
    s.hotseatComputers = dm->hotseatComputers;
  }
  // A DataManager that has not had its first frame yet holds 0 and is about to hold 4.
  if (s.tanks == 0) s.tanks = 4;
  s.tanks = std::clamp(s.tanks, 1, 7);
  s.language = std::string(Texts::Current());
  return s;
}

}  // namespace

struct BattleReplay::State {
  Runtime& rt;
  Mode mode = Mode::Off;
  fs::path folder;
  bool listening = false;

  // Recording.
  bool inBattle = false;
  Replay header;
  fs::path file;
  std::FILE* out = nullptr;
  std::string text;     // every byte written to the file so far (its end line checks them)
  std::string pending;  // lines not yet written
  long lastFlush = 0;
  bool turnBegan = false;
  std::string result = "left";

  // Playing back.
  Replay replay;
  bool resume = false;
  size_t nextFrame = 0;  // index into replay.frames
  long frame = 0;        // the battle frame being played
  bool started = false;
  bool over = false;

  explicit State(Runtime& r) : rt(r) {}

  InputSystem& input() { return rt.Service<InputSystem>(); }
  long BattleFrame() const { return rt.clock().frameCount - header.firstFrame + 1; }

  void Listen() {
    if (listening) return;
    listening = true;
    rt.logs().AddListener([this](const nlohmann::json& e) {
      const std::string type = e.value("type", "");
      if (type == "round") turnBegan = true;
      if (type == "gameover") result = e.value("won", false) ? "won" : "lost";
      // A replay's event file holds its battle alone: the next scene's line and all after it stop.
      if (mode == Mode::Play && !resume && type == "scene" && started) {
        over = true;
        rt.logs().SetEventsToFile(false);
      }
    });
  }

  void Write(const std::string& bytes) {
    text += bytes;
    if (!out) return;
    if (std::fwrite(bytes.data(), 1, bytes.size(), out) != bytes.size() || std::fflush(out) != 0) {
      Debug::Log("replay: cannot write " + file.string() + "; this battle's replay stops here");
      std::fclose(out);
      out = nullptr;
    }
  }

  void Flush(long frame) {
    Write(pending + ReplaySavedLine(frame));
    pending.clear();
    lastFlush = frame;
    // The page keeps its files in the browser's storage: copied there with every write out.
    if (BrowserStorage::present()) BrowserStorage::Persist();
    turnBegan = false;
  }

  void BeginRecording() {
    header = Replay{};
    header.version = GameVersion();
    header.seed = rt.random().Next();
    header.setup = CurrentSetup();
    header.screenWidth = Screen::width();
    header.screenHeight = Screen::height();
    header.startFrame = rt.clock().frameCount;
    // Built at the end of a frame, the battle's first frame counts one more; built before the
    // run's first frame (straight into a battle), the same.
    header.firstFrame = rt.inFrame() ? header.startFrame + 1 : header.startFrame;
    header.startTime = rt.clock().time;
    header.held = input().Held();
    rt.random().Seed(header.seed);
    inBattle = true;
    result = "left";
    text.clear();
    pending.clear();
    lastFlush = 0;
    std::error_code ec;
    fs::create_directories(folder, ec);
    file = folder / NewName(folder);
    out = std::fopen(file.string().c_str(), "wb");
    if (!out) Debug::Log("replay: cannot write " + file.string() + "; this battle has no replay");
    Write(ReplayHeaderLine(header));
  }

  void EndRecording() {
    if (!inBattle) return;
    inBattle = false;
    const long frames = BattleFrame();
    Write(pending);
    pending.clear();
    Write(ReplayEndLine(frames, result, text));
    if (out) std::fclose(out);
    out = nullptr;
    Prune(folder);
    if (BrowserStorage::present()) BrowserStorage::Persist();
  }
};

BattleReplay::BattleReplay(Runtime& rt) : s_(std::make_unique<State>(rt)) {}

BattleReplay::~BattleReplay() {
  if (s_->out) {
    // The program ends in the middle of a battle: what was played is kept for a resume.
    s_->Write(s_->pending + ReplaySavedLine(s_->BattleFrame() - 1));
    std::fclose(s_->out);
  }
}

void BattleReplay::RecordInto(fs::path folder) {
  s_->mode = Mode::Record;
  s_->folder = std::move(folder);
  s_->Listen();
}

void BattleReplay::Play(Replay replay) {
  s_->mode = Mode::Play;
  s_->replay = std::move(replay);
  s_->resume = false;
  s_->Listen();
}

void BattleReplay::Resume(Replay replay, fs::path file, size_t goodBytes) {
  Play(std::move(replay));
  s_->resume = true;
  s_->file = std::move(file);
  // What follows the last whole save (a line cut short by the kill) goes; the battle goes on from
  // there, appended to the same file.
  std::ifstream in(s_->file, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  bytes.resize(std::min(bytes.size(), goodBytes));
  s_->text = bytes;
  std::error_code ec;
  fs::resize_file(s_->file, bytes.size(), ec);
  s_->folder = s_->file.parent_path();
}

void BattleReplay::Start(Runtime& rt, const Replay& r) {
  const BattleSetup& s = r.setup;
  if (!DataManager::instance) LaunchSettings::Apply(rt, s.map, s.tanks);
  if (DataManager* dm = DataManager::instance.get()) {
    dm->mapNum = s.map;
    dm->playerNum = s.tanks;
    dm->hotseatPeople = s.hotseatPeople;
    dm->hotseatSides = s.hotseatSides;
    dm->hotseatComputers = s.hotseatComputers;
  }
  LanguageChoice::Apply(s.language);
  Screen::SetSize(r.screenWidth, r.screenHeight);
  rt.Service<InputSystem>().Restore(r.held);
  Clock& c = rt.clock();
  c.frameCount = r.startFrame;
  c.time = r.startTime;
  c.paused = false;
  c.framesPerDraw = 1;
}

void BattleReplay::AfterLoad(Runtime& rt, const Replay& r) { rt.clock().frameCount = r.firstFrame; }

long BattleReplay::framesLeft() const {
  if (s_->mode != Mode::Play || s_->over) return 0;
  return std::max(0L, s_->replay.saved - s_->frame);
}

bool BattleReplay::catchingUp() const { return s_->mode == Mode::Play && s_->resume && framesLeft() > 0; }

bool BattleReplay::playing() const { return s_->mode == Mode::Play && !s_->over; }

std::optional<fs::path> BattleReplay::Unfinished(const fs::path& folder) {
  const std::vector<fs::path> all = ReplaysIn(folder);
  if (all.empty()) return std::nullopt;
  std::ifstream in(all.back(), std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const ReplayRead read = ParseReplay(text);
  if (!read.replay || read.replay->ended) return std::nullopt;
  return all.back();
}

void BattleReplay::Prune(const fs::path& folder, int keep) {
  std::vector<fs::path> all = ReplaysIn(folder);
  std::error_code ec;
  for (size_t i = 0; i + static_cast<size_t>(keep) < all.size(); ++i) fs::remove(all[i], ec);
}

void BattleReplay::SceneBuilding(int index) {
  State& s = *s_;
  if (s.mode == Mode::Record) {
    s.EndRecording();  // a battle that starts again at once (its restart) ends the one before
    if (index == kBattleScene) s.BeginRecording();
    return;
  }
  if (s.mode != Mode::Play || index != kBattleScene || s.started) return;
  s.started = true;
  s.header = s.replay;
  s.rt.random().Seed(s.replay.seed);
  s.frame = 0;
  s.nextFrame = 0;
  s.input().SetPlayback([&s]() {
    ++s.frame;
    std::vector<InputEvent> events;
    while (s.nextFrame < s.replay.frames.size() && s.replay.frames[s.nextFrame].index < s.frame) ++s.nextFrame;
    if (s.nextFrame < s.replay.frames.size() && s.replay.frames[s.nextFrame].index == s.frame)
      events = s.replay.frames[s.nextFrame++].events;
    return events;
  });
}

void BattleReplay::SceneLoaded(int index) {
  State& s = *s_;
  if (s.mode == Mode::Record && index != kBattleScene) s.EndRecording();
}

void BattleReplay::FrameBegin() {
  State& s = *s_;
  if (s.mode == Mode::Play && s.resume && s.started && s.frame >= s.replay.saved) {
    // Caught up with the saved frames: this frame is the first one played live. Its input is
    // read next frame on (this frame's was the replay's, with nothing left in it); the window's
    // size comes back as a change, like any.
    s.input().SetPlayback(nullptr);
    s.mode = Mode::Record;
    s.inBattle = true;
    s.result = "left";
    s.lastFlush = s.replay.saved;
    s.out = std::fopen(s.file.string().c_str(), "ab");
    return;
  }
  if (s.mode != Mode::Record || !s.inBattle) return;
  const long frame = s.BattleFrame();
  const std::vector<InputEvent>& events = s.input().frameEvents();
  if (!events.empty()) s.pending += ReplayFrameLine({frame, events});
  if (s.turnBegan || frame - s.lastFlush >= kFlushEvery) s.Flush(frame);
}

}  // namespace hf
