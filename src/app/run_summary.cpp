#include "app/run_summary.h"

#include <algorithm>
#include <cmath>

#include "platform/core/log.h"

namespace hf {

void RunSummary::Attach(LogSinks& logs) {
  logs.AddListener([this](const nlohmann::json& e) {
    const std::string type = e.value("type", "");
    if (type == "scene") {
      if (e.value("index", -1) == 1) {
        // A new battle starts counting its own rounds.
        rounds_ = 0;
        score_ = 0;
        battleOpen_ = true;
        result_ = "unfinished";
      }
    } else if (type == "round") {
      ++rounds_;
    } else if (type == "gameover") {
      if (battleOpen_ || battles_ == 0) ++battles_;
      battleOpen_ = false;
      result_ = e.value("won", false) ? "won" : "lost";
      score_ = e.value("score", 0);
    } else if (type == "score") {
      score_ = e.value("score", score_);
    }
  });
}

nlohmann::json RunSummary::Build(long frames, double wallSeconds, int bestScore) const {
  std::vector<double> ms = frameMs_;
  std::sort(ms.begin(), ms.end());
  auto pct = [&](double p) {
    if (ms.empty()) return 0.0;
    size_t i = static_cast<size_t>(std::ceil(p * static_cast<double>(ms.size()))) - 1;
    return ms[std::min(i, ms.size() - 1)];
  };
  auto round3 = [](double v) { return std::round(v * 1000.0) / 1000.0; };
  nlohmann::json j;
  j["frames"] = frames;
  j["wall_s"] = round3(wallSeconds);
  j["sim_fps"] = wallSeconds > 0 ? std::round(static_cast<double>(frames) / wallSeconds) : 0.0;
  j["frame_ms"] = {{"p50", round3(pct(0.50))}, {"p99", round3(pct(0.99))}, {"max", round3(ms.empty() ? 0 : ms.back())}};
  j["result"] = result_;
  j["rounds"] = rounds_;
  j["score"] = score_;
  j["battles"] = battles_;
  j["best_score"] = bestScore;
  return j;
}

}  // namespace hf
