/*
 * Turns a closed spline into drawable geometry in the shape's local units. BakeSpriteShape first
 * flattens the spline into an outline, and the later steps work from that: the fill mesh, the edge
 * strips, then the box around both. For the edges, the outline is cut into runs that share one
 * angle range of the profile, and a run is covered with whole tiles of that range's sprites.
 * Strips of the same sprite gather in one mesh, even across runs. An outline of fewer than three
 * points ends the bake early, with no meshes.
 */
#include "platform/render/sprite_shape_bake.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>

#include "platform/core/portable_math.h"
#include "platform/render/polygon_triangulator.h"

namespace hf {

namespace {

// Pixels of control polygon per flattening step: the chord error stays far below a pixel.
constexpr float kPixelsPerStep = 6;
// Reached at 256 * 6 = 1536 pixels of control polygon; a longer segment gets longer steps instead
// of more points.
constexpr int kMaxStepsPerSegment = 256;
// Columns of quads per edge tile, so a tile bends with the outline.
constexpr int kColumnsPerTile = 8;

Vec2 Cubic(Vec2 p0, Vec2 c0, Vec2 c1, Vec2 p1, float t) {
  const float u = 1 - t;
  return p0 * (u * u * u) + c0 * (3 * u * u * t) + c1 * (3 * u * t * t) + p1 * (t * t * t);
}

// A vector of almost no length gives zero rather than a division by nearly nothing, as when two
// opposite normals cancel out.
Vec2 Normalized(Vec2 v) {
  const float l = v.Length();
  return l > 1e-9f ? v / l : Vec2{};
}

// One stretch of outline whose outward normals fall in one angle range.
struct Run {
  // Index into the profile's angleRanges; -1 when no usable range covers the direction, and such a
  // run is dropped before tiles are laid.
  int range = -1;
  std::vector<Vec2> points;
  std::vector<Vec2> normals;  // per point
};

// Where along a polyline the arc length `s` falls, and the normal there (interpolated).
class Walker {
 public:
  // Sums the segment lengths, so s_[i] is the distance from the start to point i: segments of 3
  // and 4 give 0, 3, 7.
  explicit Walker(const Run& r) : r_(r) {
    s_.push_back(0);
    for (size_t i = 1; i < r.points.size(); ++i)
      s_.push_back(s_.back() + (r.points[i] - r.points[i - 1]).Length());
  }
  float length() const { return s_.back(); }
  // The segment index only moves forward, so calls must come with `s` never decreasing, and the
  // run needs at least two points. With distances 0, 3, 7, an `s` of 5 falls in the second segment
  // at t = (5 - 3) / 4 = 0.5.
  void At(float s, Vec2& pos, Vec2& normal) {
    while (i_ + 2 < s_.size() && s_[i_ + 1] < s) ++i_;
    const float span = s_[i_ + 1] - s_[i_];
    const float t = span > 0 ? std::clamp((s - s_[i_]) / span, 0.0f, 1.0f) : 0;
    pos = r_.points[i_] + (r_.points[i_ + 1] - r_.points[i_]) * t;
    normal = Normalized(r_.normals[i_] + (r_.normals[i_ + 1] - r_.normals[i_]) * t);
  }

 private:
  // Held by reference: the run must outlive the walker and keep its points unchanged.
  const Run& r_;
  std::vector<float> s_;
  size_t i_ = 0;
};

// Where ranges overlap, the first in the profile wins. A range whose first sprite is missing is
// passed over, which is what lets LayTiles dereference the front sprite unchecked.
int RangeFor(const SpriteShapeProfile& profile, Vec2 normal) {
  const float deg = pm::Atan2(normal.y, normal.x) * 180.0f / std::numbers::pi_v<float>;
  for (size_t i = 0; i < profile.angleRanges.size(); ++i) {
    const SpriteShapeAngleRange& r = profile.angleRanges[i];
    if (!r.sprites.empty() && r.sprites.front() && r.Covers(deg)) return static_cast<int>(i);
  }
  return -1;
}

// Classifies segments, not points: each segment gets an outward normal and a range, and
// neighbouring segments of equal range join into a run. Adjacent runs both contain the point where
// they meet, so their strips touch there.
std::vector<Run> SplitIntoRuns(const std::vector<Vec2>& o, const SpriteShapeProfile& profile) {
  const size_t n = o.size();
  const bool ccw = SignedDoubleArea(o) >= 0;
  std::vector<Vec2> segNormal(n);
  std::vector<int> segRange(n);
  for (size_t j = 0; j < n; ++j) {
    const Vec2 d = o[(j + 1) % n] - o[j];
    // Outward is to the right of travel on a counter-clockwise outline, to the left otherwise.
    segNormal[j] = Normalized(ccw ? Vec2{d.y, -d.x} : Vec2{-d.y, d.x});
    segRange[j] = RangeFor(profile, segNormal[j]);
  }
  // Start at a change of range, so no run is cut in two at the outline's first point.
  size_t first = 0;
  for (size_t j = 0; j < n; ++j)
    if (segRange[j] != segRange[(j + n - 1) % n]) {
      first = j;
      break;
    }
  std::vector<Run> runs;
  for (size_t k = 0; k < n; ++k) {
    const size_t j = (first + k) % n;
    if (k == 0 || segRange[j] != segRange[(j + n - 1) % n])
      runs.push_back(Run{segRange[j], {o[j]}, {segNormal[j]}});
    Run& r = runs.back();
    const size_t next = (j + 1) % n;
    // The last segment of the walk always ends its run. When one range covers the whole outline,
    // that single run has n + 1 points, the last repeating the first to close the loop.
    const bool continues = k + 1 < n && segRange[next] == segRange[j];
    r.points.push_back(o[next]);
    // A point inside a run takes the mean of its two segments' normals; a run's end keeps its own.
    r.normals.push_back(continues ? Normalized(segNormal[j] + segNormal[next]) : segNormal[j]);
  }
  std::erase_if(runs, [](const Run& r) { return r.range < 0 || r.points.size() < 2; });
  return runs;
}

// Tile width comes from the range's first sprite alone; the others are stretched along the outline
// to the same step. `slot` maps a sprite to its entry in `edges` and is shared by the runs of one
// bake.
void LayTiles(Run& run, const SpriteShapeAngleRange& range, std::map<const Sprite*, size_t>& slot,
              std::vector<BakedEdge>& edges) {
  Walker walk(run);
  const float length = walk.length();
  const Sprite& first = *range.sprites.front();
  const float tileWidth = first.rect().width / first.pixelsPerUnit();
  if (length <= 0 || tileWidth <= 0) return;
  // Rounded to whole tiles, then stretched to fit: a length of 5 with tiles 1.5 wide gives 3 tiles
  // of about 1.67. A short run still gets one.
  const int tiles = std::max(1, static_cast<int>(std::lround(length / tileWidth)));
  const float step = length / static_cast<float>(tiles);
  for (int t = 0; t < tiles; ++t) {
    const SpritePtr& sprite = range.sprites[static_cast<size_t>(t) % range.sprites.size()];
    // A missing sprite still takes its turn and its space, leaving a gap one tile long.
    if (!sprite || !sprite->texture()) continue;
    auto [it, fresh] = slot.try_emplace(sprite.get(), edges.size());
    if (fresh) edges.push_back(BakedEdge{sprite, {}});
    Mesh& m = edges[it->second].mesh;
    const Rect rc = sprite->rect();
    const float tw = static_cast<float>(sprite->texture()->width()),
                th = static_cast<float>(sprite->texture()->height());
    const float h = rc.height / sprite->pixelsPerUnit();
    // The pivot's height lies on the outline: a strip 0.5 high with pivot y 0.2 reaches 0.1 inward
    // and 0.4 outward.
    const float below = sprite->pivot().y * h, above = h - below;
    const float v0 = rc.y / th, v1 = (rc.y + rc.height) / th;
    const int base = static_cast<int>(m.vertices.size());
    for (int c = 0; c <= kColumnsPerTile; ++c) {
      const float f = static_cast<float>(c) / kColumnsPerTile;
      Vec2 p, nrm;
      walk.At((static_cast<float>(t) + f) * step, p, nrm);
      const float u = (rc.x + f * rc.width) / tw;
      const Vec2 inner = p - nrm * below, outer = p + nrm * above;
      m.vertices.push_back(Vec3{inner, 0});
      m.vertices.push_back(Vec3{outer, 0});
      m.uv.push_back({u, v0});
      m.uv.push_back({u, v1});
    }
    for (int c = 0; c < kColumnsPerTile; ++c) {
      const int i = base + 2 * c;
      // Vertices come in inner, outer pairs, so i and i + 1 are this column's start and i + 2 and
      // i + 3 its end.
      m.triangles.insert(m.triangles.end(), {i, i + 2, i + 1, i + 1, i + 2, i + 3});
    }
  }
}

}  // namespace

std::vector<Vec2> FlattenSpline(const Spline& spline, float pixelsPerUnit) {
  std::vector<Vec2> out;
  const int n = spline.GetPointCount();
  for (int i = 0; i < n; ++i) {
    const SplinePoint& a = spline.point(i);
    const SplinePoint& b = spline.point(i + 1);
    const Vec2 p0 = a.position.xy(), p1 = b.position.xy();
    const Vec2 r = a.mode == ShapeTangentMode::Linear ? Vec2{} : a.rightTangent.xy();
    const Vec2 l = b.mode == ShapeTangentMode::Linear ? Vec2{} : b.leftTangent.xy();
    int steps = 1;
    if (r != Vec2{} || l != Vec2{}) {
      const float polygon = r.Length() + ((p1 + l) - (p0 + r)).Length() + l.Length();
      // A control polygon of 3 units at 100 pixels per unit is 300 pixels, so 50 steps. The loop
      // stops short of t = 1, since the next segment starts with that point.
      steps = std::clamp(static_cast<int>(std::ceil(polygon * pixelsPerUnit / kPixelsPerStep)), 2,
                         kMaxStepsPerSegment);
    }
    for (int k = 0; k < steps; ++k) {
      const Vec2 q = Cubic(p0, p0 + r, p1 + l, p1, static_cast<float>(k) / static_cast<float>(steps));
      if (!std::isfinite(q.x) || !std::isfinite(q.y)) continue;
      // Coinciding neighbours would make a segment without a direction, and so without a normal to
      // choose a range by.
      if (!out.empty() && (q - out.back()).Length() < 1e-5f) continue;
      out.push_back(q);
    }
  }
  while (out.size() > 1 && (out.back() - out.front()).Length() < 1e-5f) out.pop_back();
  return out;
}

BakedShape BakeSpriteShape(const Spline& spline, const SpriteShapeProfile& profile, float pixelsPerUnit,
                           bool withFillMesh) {
  BakedShape b;
  b.outline = FlattenSpline(spline, pixelsPerUnit);
  if (b.empty()) return b;

  if (withFillMesh) {
    b.fill.triangles = TriangulateOutline(b.outline);
    const Texture* fill = profile.fillTexture.get();
    // With 100 texels per unit and a fill 256 wide, x = 5.12 gives u = 2, the start of the third
    // repeat.
    const float su = fill ? profile.fillPixelsPerUnit / static_cast<float>(fill->width()) : 0;
    const float sv = fill ? profile.fillPixelsPerUnit / static_cast<float>(fill->height()) : 0;
    for (Vec2 p : b.outline) {
      b.fill.vertices.push_back(Vec3{p, 0});
      b.fill.uv.push_back({p.x * su, p.y * sv});
    }
  }

  std::map<const Sprite*, size_t> slot;
  for (Run& run : SplitIntoRuns(b.outline, profile))
    LayTiles(run, profile.angleRanges[static_cast<size_t>(run.range)], slot, b.edges);

  Vec2 lo = b.outline.front(), hi = lo;
  auto grow = [&](Vec2 p) {
    lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
    hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
  };
  for (Vec2 p : b.outline) grow(p);
  for (const BakedEdge& e : b.edges)
    for (Vec3 v : e.mesh.vertices) grow(v.xy());
  // Whole pixels, so a picture of the box has exactly the box's size.
  b.min = {std::floor(lo.x * pixelsPerUnit) / pixelsPerUnit, std::floor(lo.y * pixelsPerUnit) / pixelsPerUnit};
  // Rounded outward: at 100 pixels per unit a low edge of -0.507 becomes -0.51 and a high edge of
  // 1.234 becomes 1.24.
  b.max = {std::ceil(hi.x * pixelsPerUnit) / pixelsPerUnit, std::ceil(hi.y * pixelsPerUnit) / pixelsPerUnit};
  return b;
}

}  // namespace hf
