#pragma once
// The one JSON line every run ends with: frame counts, speed, per-frame CPU time, the cost of each
// crater (cut plus the physics step after it), the peak memory, and what the battles came to.
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace hf {

class LogSinks;

class RunSummary {
 public:
  // Watches the event log for rounds, results and battles. The listener stays with the logs, so
  // the summary must outlive them (the runtime that owns them).
  void Attach(LogSinks& logs);
  void AddFrameTime(double ms);
  void SetCraterTimes(std::vector<double> ms) { craterMs_ = std::move(ms); }
  // Adds the fields of a finished run.
  nlohmann::json Build(long frames, double wallSeconds, int bestScore) const;

  int battlesFinished() const { return battles_; }
  const std::string& lastResult() const { return result_; }

 private:
  // Frame times counted by whole microseconds, the summary's precision: a long autoplay run plays
  // millions of frames, and a list of them all grew the program by 8 bytes a frame (about 40 KB a
  // battle). The distinct times are few, so this stays small however long the run.
  std::map<long long, long> frameMicros_;
  std::vector<double> craterMs_;
  std::string result_ = "unfinished";
  int rounds_ = 0;  // round starts of the current (or last) battle
  int score_ = 0;
  int battles_ = 0;
  bool battleOpen_ = false;
};

}  // namespace hf
