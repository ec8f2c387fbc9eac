// Per-crater cost of the terrain maths, fast against the pixel-by-pixel reference, on hilly grounds:
// clear the disc, make its pixels transparent, bring the outline up to date, trace and simplify.
// After the benchmark table it prints the per-crater medians, their ratio, and the share of outline
// pixels that the tracer leaves on no path.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <unordered_set>
#include <vector>

#include "bench_once.h"
#include "reference/terrain_reference.h"
#include "terrain_core/binary_image.h"
#include "terrain_core/morphology.h"
#include "terrain_core/tracer.h"

namespace {

using hf::BinaryImage;
using hf::PixelsRGBA8;

// Disc radius in pixels, shared by both forms and the outline report, so their figures describe
// craters of the same size.
constexpr int kRadius = 45;
// craterSequence and every replay loop must use this same period, or shells would be aimed at a
// surface that the replayed ground no longer has. The benchmarks wrap their 1000-entry list at a
// multiple of it, so crater 1000 reuses entry 0 on a fresh ground.
constexpr int kCratersPerGround = 100;  // the ground is rebuilt after this many craters

// The same terrain twice, as bits and as RGBA bytes, with equal width and height; row 0 is the
// bottom in both.
struct Ground {
  BinaryImage solid;
  PixelsRGBA8 pixels;
};

Ground makeGround(int w, int h) {
  Ground g{BinaryImage(w, h), PixelsRGBA8{w, h, std::vector<std::uint8_t>(std::size_t(w) * h * 4, 0)}};
  for (int c = 0; c < w; ++c) {
    // One full turn across the width, so the whole-number frequencies below make the hills meet at
    // the left and right edges. The sines add at most 0.27 either way, which keeps the surface
    // between 0.28 and 0.82 of the height: rows 143 to 419 when h is 512.
    const double t = double(c) / w * 6.283185307;
    const int top =
        int(h * (0.55 + 0.18 * std::sin(2 * t + 0.7) + 0.07 * std::sin(9 * t + 2.1) + 0.02 * std::sin(31 * t)));
    for (int r = 0; r <= std::clamp(top, 0, h - 1); ++r) {
      g.solid.Set(c, r, true);
      // Four bytes per pixel, row by row: with w = 2048, column 3 of row 2 starts at byte 4 * (2 *
      // 2048 + 3) = 16396.
      std::uint8_t* p = &g.pixels.rgba[4 * (std::size_t(r) * w + c)];
      p[0] = 90, p[1] = std::uint8_t(120 + r % 60), p[2] = 40, p[3] = 255;
    }
  }
  g.solid = hf::tidyBinaryImage(g.solid);
  return g;
}

// Scans down from the highest row. An empty column gives 0, the same as one solid only in its
// bottom row, so a shell there still gets a valid centre.
int topOf(const BinaryImage& b, int c) {
  for (int r = b.y - 1; r >= 0; --r) {
    if (b.Get(c, r)) return r;
  }
  return 0;
}

// Crater centres on the surface as it is when each shell lands; both forms replay the same list.
std::vector<std::pair<float, float>> craterSequence(int w, int h, int count) {
  // The fixed seed and plain remainders give the same list on each call, so separate benchmarks
  // get identical craters without sharing data.
  std::mt19937 rng(12345);
  std::vector<std::pair<float, float>> seq;
  Ground g = makeGround(w, h);
  for (int k = 0; k < count; ++k) {
    if (k % kCratersPerGround == 0) g = makeGround(w, h);
    const int c = int(rng() % std::uint32_t(w));
    const float cx = float(c) + float(rng() % 1000) / 1000.0f;
    const float cy = float(topOf(g.solid, c)) + float(rng() % 1000) / 1000.0f;
    seq.emplace_back(cx, cy);
    // Carved only after the centre is recorded, so the next shell finds the surface this one
    // leaves behind.
    hf::clearDisc(g.solid, cx, cy, kRadius);
  }
  return seq;
}

std::map<std::string, std::vector<double>> gTimesUs;  // per-crater times by benchmark name

std::string sizeName(int w, int h) { return std::to_string(w) + "x" + std::to_string(h); }

// Takes a copy, so sorting leaves the recorded order alone. An even count gives the upper of the
// two middle values: the third smallest of four.
double median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

void BM_CraterFast(benchmark::State& state) {
  const int w = int(state.range(0)), h = int(state.range(1));
  const auto seq = craterSequence(w, h, 1000);
  Ground g = makeGround(w, h);
  // The tracer carries its outline from crater to crater, so it has to start from this exact
  // ground and hear of each change to it.
  hf::OutlineTracer tracer(g.solid);
  std::vector<double>& times = gTimesUs["fast/" + sizeName(w, h)];
  std::size_t k = 0;
  std::size_t points = 0;
  for (auto _ : state) {
    if (k % kCratersPerGround == 0 && k > 0) {
      state.PauseTiming();
      g = makeGround(w, h);
      // Without this the tracer would go on updating the outline of the discarded ground.
      tracer.Reset(g.solid);
      state.ResumeTiming();
    }
    const auto [cx, cy] = seq[k++ % seq.size()];
    const auto t0 = std::chrono::steady_clock::now();
    // The returned rectangle bounds the work of the next two calls. The bits must be cleared
    // first, and the outline updated before it is traced.
    const hf::BitRect hit = hf::clearDisc(g.solid, cx, cy, kRadius);
    hf::ApplyBinaryImageToPixels(g.pixels, g.solid, hit);
    tracer.Update(g.solid, hit);
    hf::Paths paths = tracer.Trace();
    const auto t1 = std::chrono::steady_clock::now();
    // These times leave out freeing the paths, which happens at the end of the loop body, inside
    // the library's own timing.
    times.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
    points += paths.empty() ? 0 : paths[0].size();
    benchmark::DoNotOptimize(paths);
  }
  state.counters["median_us"] = median(times);
  state.counters["first_path_points"] = double(points) / double(std::max<std::size_t>(k, 1));
  // How many traces walked only the crater's stretch of outline (the rest walked all of it).
  const hf::OutlineTracer::TraceCounts& n = tracer.traceCounts();
  state.counters["local_trace_share"] = double(n.local) / double(std::max(1L, n.local + n.whole + n.unchanged));
}

void BM_CraterReference(benchmark::State& state) {
  const int w = int(state.range(0)), h = int(state.range(1));
  const auto seq = craterSequence(w, h, 1000);
  Ground g = makeGround(w, h);
  std::vector<double>& times = gTimesUs["reference/" + sizeName(w, h)];
  std::size_t k = 0;
  for (auto _ : state) {
    if (k % kCratersPerGround == 0 && k > 0) {
      state.PauseTiming();
      g = makeGround(w, h);
      state.ResumeTiming();
    }
    const auto [cx, cy] = seq[k++ % seq.size()];
    const auto t0 = std::chrono::steady_clock::now();
    // Nothing is carried over between craters here: the picture, outline and paths are worked out
    // from the whole ground each time, so a fresh ground needs no reset call.
    hf::ref::clearDisc(g.solid, cx, cy, kRadius);
    hf::ref::ApplyBinaryImageToPixels(g.pixels, g.solid);
    BinaryImage outline = hf::ref::outline(g.solid);
    hf::Paths paths = hf::ref::getPaths(outline);
    const auto t1 = std::chrono::steady_clock::now();
    times.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
    benchmark::DoNotOptimize(paths);
  }
  state.counters["median_us"] = median(times);
}

BENCHMARK(BM_CraterFast)->Args({2048, 512})->Iterations(hf::bench::Count(1000))->Unit(benchmark::kMicrosecond);
// The reference asks for far fewer passes than the fast form, so its median rests on the opening
// craters of the shared list.
BENCHMARK(BM_CraterReference)->Args({2048, 512})->Iterations(hf::bench::Count(30))->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CraterFast)->Args({4096, 1024})->Iterations(hf::bench::Count(1000))->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CraterReference)->Args({4096, 1024})->Iterations(hf::bench::Count(15))->Unit(benchmark::kMillisecond);

// Share of outline pixels on no traced path, over 200 craters on the 4096 x 1024 ground.
void reportLostOutline() {
  const int w = 4096, h = 1024, n = 200;
  const auto seq = craterSequence(w, h, n);
  Ground g = makeGround(w, h);
  hf::OutlineTracer tracer(g.solid);
  long long outlineTotal = 0, lostTotal = 0;
  std::vector<double> shares;
  for (int k = 0; k < n; ++k) {
    if (k % kCratersPerGround == 0 && k > 0) {
      g = makeGround(w, h);
      tracer.Reset(g.solid);
    }
    const hf::BitRect hit = hf::clearDisc(g.solid, seq[k].first, seq[k].second, kRadius);
    tracer.Update(g.solid, hit);
    const long long outlinePixels = tracer.Outline().Count();
    // A set, because paths may pass through a pixel more than once and it must count once. The key
    // x + w * y stays below 4096 * 1024, well within an int.
    std::unordered_set<int> onPath;
    // The raw paths are needed here: simplified ones drop pixels that the tracer did visit, which
    // would then count as lost.
    for (const hf::Path& p : tracer.TraceRaw()) {
      for (const hf::Point& q : p) onPath.insert(int(q.x) + w * int(q.y));
    }
    const long long lost = outlinePixels - static_cast<long long>(onPath.size());
    // The whole outline is counted after each crater, so a pixel that stays lost adds to the
    // totals again until the ground is replaced.
    outlineTotal += outlinePixels;
    lostTotal += lost;
    shares.push_back(outlinePixels ? double(lost) / double(outlinePixels) : 0.0);
  }
  std::printf(
      "lost outline over %d craters (r=%d) on %dx%d: %.3f%% of %lld outline pixels "
      "(median per crater %.3f%%, worst %.3f%%)\n",
      n, kRadius, w, h, 100.0 * double(lostTotal) / double(outlineTotal), outlineTotal, 100.0 * median(shares),
      100.0 * *std::max_element(shares.begin(), shares.end()));
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::printf("\nper-crater medians (clear disc + pixels + outline + trace + simplify):\n");
  // These must match what sizeName makes of the registered sizes; a size without a match is left
  // out of the table silently.
  for (const char* size : {"2048x512", "4096x1024"}) {
    const auto fast = gTimesUs.find(std::string("fast/") + size);
    const auto reference = gTimesUs.find(std::string("reference/") + size);
    // A command-line filter can leave one form unrun, and then there is no ratio to print.
    if (fast == gTimesUs.end() || reference == gTimesUs.end()) continue;
    const double f = median(fast->second), s = median(reference->second);
    std::printf("  %-10s fast %9.1f us   reference %10.1f us   ratio %7.1fx\n", size, f, s, s / f);
  }
  reportLostOutline();
  return 0;
}
