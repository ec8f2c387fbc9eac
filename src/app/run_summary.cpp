#include "app/run_summary.h"

#include <algorithm>
#include <cmath>

#include <sys/resource.h>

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

namespace {

double Round3(double v) { return std::round(v * 1000.0) / 1000.0; }

// The median and the worst of `ms`, in milliseconds to three places.
nlohmann::json MedianAndMax(std::vector<double> ms, bool withP99) {
  std::sort(ms.begin(), ms.end());
  auto pct = [&](double p) {
    if (ms.empty()) return 0.0;
    size_t i = static_cast<size_t>(std::ceil(p * static_cast<double>(ms.size()))) - 1;
    return ms[std::min(i, ms.size() - 1)];
  };
  nlohmann::json j = {{"p50", Round3(pct(0.50))}, {"max", Round3(ms.empty() ? 0 : ms.back())}};
  if (withP99) j["p99"] = Round3(pct(0.99));
  return j;
}

// The most memory the process has held at once, in megabytes (0 when the system does not say).
double PeakRssMb() {
  rusage u{};
  if (getrusage(RUSAGE_SELF, &u) != 0) return 0;
  return std::round(static_cast<double>(u.ru_maxrss) / 1024.0 * 10.0) / 10.0;  // Linux: kilobytes
}

}  // namespace

nlohmann::json RunSummary::Build(long frames, double wallSeconds, int bestScore) const {
  nlohmann::json j;
  j["frames"] = frames;
  j["wall_s"] = Round3(wallSeconds);
  j["sim_fps"] = wallSeconds > 0 ? std::round(static_cast<double>(frames) / wallSeconds) : 0.0;
  j["frame_ms"] = MedianAndMax(frameMs_, true);
  j["crater_ms"] = MedianAndMax(craterMs_, false);
  j["peak_rss_mb"] = PeakRssMb();
  j["result"] = result_;
  j["rounds"] = rounds_;
  j["score"] = score_;
  j["battles"] = battles_;
  j["best_score"] = bestScore;
  return j;
}

}  // namespace hf
