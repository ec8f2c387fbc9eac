/*
 * Builds a random hilly outline by inserting and smoothing spline points, and can edit an outline
 * from a list of points. Build does its work once, from OnCreate when buildAtCreate is set and
 * otherwise from OnStart, and collects its messages in notes_. OnStart then has Report write them
 * and emit the finished points as one event. CreateGround places its points through Insert, which
 * notes a refusal, and smooths those that went in.
 */
#include "ground/map_maker.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/render/sprite_shape_controller.h"

namespace hf {

namespace {

std::string Vec3Text(Vec3 v) {
  char buf[96];
  std::snprintf(buf, sizeof buf, "(%.2f, %.2f, %.2f)", v.x, v.y, v.z);
  return buf;
}

}  // namespace

void MapMaker::OnCreate() {
  ssc = gameObject()->GetComponent<SpriteShapeController>();
  if (buildAtCreate) Build();
}

void MapMaker::OnStart() {
  Build();
  Report();
}

void MapMaker::Build() {
  // With buildAtCreate set, OnStart calls Build a second time; without this return five more
  // points would go in.
  if (built_) return;
  built_ = true;
  if (!ssc) {
    Note("MapMaker on \"" + gameObject()->name + "\": no spline-shaped sprite; the ground stays as it is");
    return;
  }
  s = &ssc->spline();
  CreateGround();
}

void MapMaker::Note(std::string line) { notes_.push_back(std::move(line)); }

void MapMaker::Report() {
  for (const std::string& line : notes_) Debug::Log(line);
  notes_.clear();
  // Set only at the end of CreateGround, so s is valid below, and a ground left as it was emits no
  // event.
  if (!madeOutline_) return;
  madeOutline_ = false;
  // Every control point in order, so a run's ground can be checked and rebuilt from the log.
  nlohmann::json points = nlohmann::json::array();
  for (Vec2 p : s->CopyPositions()) points.push_back({p.x, p.y});
  Events::Emit("ground", {{"map", map}, {"points", std::move(points)}});
}

int MapMaker::Mod(int x, int m) {
  int r = x % m;  // C++ truncates toward zero, as the rule asks
  // Mod(-1, 7) has remainder -1, and adding 7 gives 6, so the point before the first is the last.
  // m must be above zero.
  if (r < 0) r += m;
  return r;
}

int MapMaker::NextIndex(int index, int pointCount) { return Mod(index + 1, pointCount); }
int MapMaker::PreviousIndex(int index, int pointCount) { return Mod(index - 1, pointCount); }

bool MapMaker::Insert(int index, Vec3 position) {
  std::string why;
  if (s->InsertPointAt(index, position, &why)) return true;
  Note("MapMaker on \"" + gameObject()->name + "\": " + why + "; point left out");
  return false;
}

void MapMaker::CreateGround() {
  if (s->GetPointCount() < 2) {
    Note("MapMaker on \"" + gameObject()->name +
         "\": the template needs at least two points; ground left as it is");
    return;
  }
  // The bands start at -20, -12, -4, 4 and 12, so x does not step back from one new point to the
  // next.
  int lo = -20;
  std::vector<int> made;
  for (int k = 2; k <= 6; ++k) {
    const int x = Random::Range(lo, lo + 8);  // x first, then y, for every point
    const int y = Random::Range(-2, 3);
    // A refused point leaves the later ones one slot lower, so they still follow on in order.
    const int at = 2 + static_cast<int>(made.size());
    if (Insert(at, Vec3{static_cast<float>(x), static_cast<float>(y), 0})) made.push_back(at);
    lo += 8;
  }
  // Waits until all points are in, because a tangent depends on both neighbours; smoothed earlier,
  // a point would be shaped towards the template's right end instead of the next new point.
  for (int k : made) Smoothen(ssc, k);
  madeOutline_ = true;
}

void MapMaker::Smoothen(SpriteShapeController* sc, int pointIndex) {
  Spline& sp = sc->spline();
  const int n = sp.GetPointCount();
  const Vec3 P = sp.GetPosition(pointIndex);
  const Vec3 N = sp.GetPosition(NextIndex(pointIndex, n));
  const Vec3 R = sp.GetPosition(PreviousIndex(pointIndex, n));
  const Vec3 F = transform()->forward();
  // About a third of the way to the nearer neighbour: distances 6 and 9 give 0.33 * 6 = 1.98.
  const float scale = 0.33f * std::min((N - P).Length(), (R - P).Length());
  sp.SetTangentMode(pointIndex, ShapeTangentMode::Continuous);
  const SplineTangents t = SplineUtility::CalculateTangents(P, R, N, F, scale);
  sp.SetLeftTangent(pointIndex, t.left);
  sp.SetRightTangent(pointIndex, t.right);
}

void MapMaker::ViewA() {
  if (!s) return;
  for (int i = 2; i <= 6 && i < s->GetPointCount(); ++i) Debug::Log(Vec3Text(s->GetRightTangent(i)));
}

void MapMaker::DestructibleGround(const std::vector<Vec2>& D) {
  if (!s) {
    if (!ssc) return;
    s = &ssc->spline();
  }
  if (D.size() < 3) {
    Debug::Log("MapMaker.DestructibleGround needs at least three points, got " + std::to_string(D.size()) +
               "; nothing changed");
    return;
  }
  const std::vector<Vec2> C = s->CopyPositions();
  const int m = static_cast<int>(C.size());
  const float h = transform()->position().y;
  // Where each point of the copy now lies in the live spline, as points go in and out.
  std::vector<int> slot(static_cast<size_t>(m));
  for (int j = 0; j < m; ++j) slot[static_cast<size_t>(j)] = j;
  auto shiftFrom = [&](int liveIndex, int by) {
    for (int& v : slot)
      if (v >= liveIndex) v += by;
  };
  for (const Vec2& d : D) {
    const float a = d.x, b = d.y;
    // Gaps come from the copy, so points inserted during this call do not open gaps of their own.
    for (int j = 1; j < m; ++j) {
      const Vec2 p = C[static_cast<size_t>(j - 1)], q = C[static_cast<size_t>(j)];
      const bool rising = p.x < a && a < q.x;
      const bool falling = q.x < a && a < p.x && std::fabs(b - h - p.y) < 1;
      if (!rising && !falling) continue;
      // Directly after the gap's left end, which is why the list runs from right to left: x = 5
      // and then x = 3 between 0 and 10 ends as 0, 3, 5, 10.
      const int at = slot[static_cast<size_t>(j - 1)] + 1;
      if (Insert(at, Vec3{a, b, 0})) shiftFrom(at, 1);
      break;
    }
  }
  for (int j = 0; j <= m - 2; ++j) {
    const Vec2 c = C[static_cast<size_t>(j)];
    if (!(D[2].x < c.x && c.x < D[0].x && std::fabs(D[0].y - h - c.y) < 1)) continue;
    const int at = slot[static_cast<size_t>(j)];
    if (s->RemovePointAt(at)) {
      // Marks the point as gone; later shifts start at slot 1 or above, so they leave -1 alone.
      slot[static_cast<size_t>(j)] = -1;
      shiftFrom(at + 1, -1);
    }
  }
}

}  // namespace hf
