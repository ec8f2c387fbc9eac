#pragma once
// Every battle's replay, recorded as it is played, and a replay played back.
//
// Recording: when a battle scene is about to be built it gets a seed of its own (drawn from the
// run's engine) and its replay file is begun in the replays folder: the seed, the set-up, the
// screen, the frame count and game time, what is held. Each frame's input is added as it is read,
// and written out at every turn's start and at least every second, so a program killed in the
// middle of a battle loses at most a second of it. When the battle scene goes, the replay is ended
// with the result, and only the newest kKept replays stay in the folder.
//
// Playing back: the battle's seed, then each frame's recorded input instead of the window's, and
// once the battle is over no more event lines reach the event log's file, so it holds the
// battle's lines alone, byte for byte as the battle wrote them. A replay of a battle that did not
// end (a program killed in it) can be played up to its last saved frame and then go on live,
// recording into the same file: that is how a battle is resumed.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "app/replay_file.h"
#include "platform/core/runtime.h"

namespace hf {

class BattleReplay : public RuntimeService {
 public:
  static constexpr int kKept = 20;
  static constexpr const char* kExtension = ".hfreplay";

  explicit BattleReplay(Runtime& rt);
  ~BattleReplay() override;

  // Records every battle from now on into `folder` (made when needed).
  void RecordInto(std::filesystem::path folder);
  // Plays `replay` back from its start. The caller sets the run up as the replay says (Start)
  // and then loads the battle scene.
  void Play(Replay replay);
  // Plays `replay` (from `file`, whose first `goodBytes` are whole) to its last saved frame, then
  // goes on live and records into the same file.
  void Resume(Replay replay, std::filesystem::path file, size_t goodBytes);

  // Sets the run up as the replay's battle was before its scene was built: the match settings,
  // the language, the screen, what is held, the frame count and the game time. Then load the
  // battle scene and call AfterLoad.
  static void Start(Runtime& rt, const Replay& replay);
  static void AfterLoad(Runtime& rt, const Replay& replay);

  // Playing back: frames of the replay still to run, and whether they are to be caught up with
  // (a resume runs them at once, without drawing).
  long framesLeft() const;
  bool catchingUp() const;
  bool playing() const;

  // The newest replay in `folder` whose battle did not end, if it is of this version: what the menu
  // offers to resume.
  static std::optional<std::filesystem::path> Unfinished(const std::filesystem::path& folder);
  // Keeps the newest `keep` replays of `folder`, removes the others.
  static void Prune(const std::filesystem::path& folder, int keep = kKept);

  void SceneBuilding(int index) override;
  void SceneLoaded(int index) override;
  void FrameBegin() override;

  struct State;

 private:
  std::unique_ptr<State> s_;
};

}  // namespace hf
