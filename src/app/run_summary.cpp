#include "app/run_summary.h"

#include <algorithm>
#include <cmath>
#include <map>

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

// The median and the worst of times counted by microsecond, in milliseconds to three places; the
// p-th time is the ceil(p * n)-th smallest, walked up the counts.
nlohmann::json MedianAndMax(const std::map<long long, long>& micros, bool withP99) {
  long n = 0;
  for (const auto& [us, count] : micros) n += count;
  auto pct = [&](double p) {
    if (n == 0) return 0.0;
    const long rank = std::max(1L, static_cast<long>(std::ceil(p * static_cast<double>(n))));
    long seen = 0;
    for (const auto& [us, count] : micros) {
      seen += count;
      if (seen >= rank) return static_cast<double>(us) / 1000.0;
    }
    return static_cast<double>(micros.rbegin()->first) / 1000.0;
  };
  const double max = micros.empty() ? 0.0 : static_cast<double>(micros.rbegin()->first) / 1000.0;
  nlohmann::json j = {{"p50", Round3(pct(0.50))}, {"max", Round3(max)}};
  if (withP99) j["p99"] = Round3(pct(0.99));
  return j;
}

void Count(std::map<long long, long>& micros, double ms) { ++micros[std::llround(ms * 1000.0)]; }

// The most memory the process has held at once, in megabytes (0 when the system does not say).
double PeakRssMb() {
  rusage u{};
  if (getrusage(RUSAGE_SELF, &u) != 0) return 0;
  return std::round(static_cast<double>(u.ru_maxrss) / 1024.0 * 10.0) / 10.0;  // Linux: kilobytes
}

}  // namespace

void RunSummary::AddFrameTime(double ms) { Count(frameMicros_, ms); }

nlohmann::json RunSummary::Build(long frames, double wallSeconds, int bestScore) const {
  nlohmann::json j;
  j["frames"] = frames;
  j["wall_s"] = Round3(wallSeconds);
  j["sim_fps"] = wallSeconds > 0 ? std::round(static_cast<double>(frames) / wallSeconds) : 0.0;
  j["frame_ms"] = MedianAndMax(frameMicros_, true);
  std::map<long long, long> craterMicros;
  for (double ms : craterMs_) Count(craterMicros, ms);
  j["crater_ms"] = MedianAndMax(craterMicros, false);
  j["peak_rss_mb"] = PeakRssMb();
  j["result"] = result_;
  j["rounds"] = rounds_;
  j["score"] = score_;
  j["battles"] = battles_;
  j["best_score"] = bestScore;
  return j;
}

}  // namespace hf
