/*
 * Draws shapes by measuring a signed distance at pixel centres and laying colour over an 8-bit,
 * straight-alpha buffer according to that distance. Fills, strokes and lines all end in Raster,
 * which limits the work to a padded box, turns distance into coverage and passes covered pixels to
 * Blend. Outline and DropShadow instead build a mask from the alpha painted so far, and Underlay
 * slips a colour beneath the picture through it. Order therefore matters: shapes painted after an
 * effect get no band or shadow from it, and a softness setting reaches only the shapes drawn
 * later.
 */
#include "art/painter.h"

#include <algorithm>
#include <cmath>

namespace hf {

namespace {

float Len(float x, float y) { return std::sqrt(x * x + y * y); }

float SdCircle(Vec2 p, Vec2 c, float r) { return Len(p.x - c.x, p.y - c.y) - r; }

// Close to the true distance near the edge, which is all the anti-aliasing needs.
float SdEllipse(Vec2 p, Vec2 c, Vec2 r) {
  // k0 is 1 on the edge and k1 scales the result back to pixels. With radii (10, 5) and a point 12
  // right of the centre, k0 is 1.2 and k1 is 0.12, so the result is 1.2 * 0.2 / 0.12 = 2.
  const float px = p.x - c.x, py = p.y - c.y;
  const float k0 = Len(px / r.x, py / r.y);
  const float k1 = Len(px / (r.x * r.x), py / (r.y * r.y));
  // At the centre both lengths are zero and the quotient below would be 0/0; the nearest edge is
  // the smaller radius away.
  if (k1 < 1e-6f) return -std::min(r.x, r.y);
  return k0 * (k0 - 1) / k1;
}

// Measures from the box shrunk by r, then takes r off again, which rounds the corners. The first
// term counts outside the shrunk box, the second inside it: at the centre of a 20 x 10 box with r
// = 2, q is (-8, -3) and the result is -3 - 2 = -5.
float SdRoundBox(Vec2 p, Vec2 centre, Vec2 half, float r) {
  const float qx = std::fabs(p.x - centre.x) - half.x + r;
  const float qy = std::fabs(p.y - centre.y) - half.y + r;
  return Len(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) - r;
}

float SdSegment(Vec2 p, Vec2 a, Vec2 b) {
  const float pax = p.x - a.x, pay = p.y - a.y, bax = b.x - a.x, bay = b.y - a.y;
  const float den = bax * bax + bay * bay;
  // The nearest point is held between the two ends, which is what gives lines round caps. A
  // segment of no length falls back to the distance from a.
  const float h = den > 0 ? std::clamp((pax * bax + pay * bay) / den, 0.0f, 1.0f) : 0.0f;
  return Len(pax - bax * h, pay - bay * h);
}

// Distance to the outline, negative inside (even-odd rule).
float SdPolygon(Vec2 p, std::span<const Vec2> v) {
  float d = 1e30f;
  bool inside = false;
  const size_t n = v.size();
  // j trails i and starts at the last point, so the closing edge is included without repeating a
  // point.
  for (size_t i = 0, j = n - 1; i < n; j = i++) {
    d = std::min(d, SdSegment(p, v[j], v[i]));
    // The strict comparison on both ends counts a vertex level with p once, not twice, where the
    // outline passes through that height. It also rules out horizontal edges before the division
    // by their height.
    if ((v[i].y > p.y) != (v[j].y > p.y) && p.x < (v[j].x - v[i].x) * (p.y - v[i].y) / (v[j].y - v[i].y) + v[i].x)
      inside = !inside;
  }
  return inside ? -d : d;
}

// An empty list leaves the box inside out (minimum above maximum), so callers check the point
// count first.
void PointBounds(std::span<const Vec2> pts, float& x0, float& y0, float& x1, float& y1) {
  x0 = y0 = 1e30f;
  x1 = y1 = -1e30f;
  for (Vec2 q : pts) {
    x0 = std::min(x0, q.x);
    y0 = std::min(y0, q.y);
    x1 = std::max(x1, q.x);
    y1 = std::max(y1, q.y);
  }
}

}  // namespace

// Sizes below 1 become 1, so the buffer has at least one pixel. The buffer's size reads width_ and
// height_, which must stay declared before px_.
Painter::Painter(int width, int height, Color background)
    : width_(std::max(width, 1)),
      height_(std::max(height, 1)),
      px_(static_cast<size_t>(width_) * static_cast<size_t>(height_), ToColor32(background)) {}

Color32 Painter::Get(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return {0, 0, 0, 0};
  return px_[static_cast<size_t>(x + y * width_)];
}

void Painter::Set(int x, int y, Color32 c) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  px_[static_cast<size_t>(x + y * width_)] = c;
}

// Straight-alpha "over": colours are weighted by alpha and divided by the combined alpha, which is
// above zero once sa is. Over a transparent pixel keep is 0, so the paint's colour arrives
// undarkened.
void Painter::Blend(int x, int y, Color c, float coverage) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  const float sa = std::clamp(c.a * coverage, 0.0f, 1.0f);
  if (sa <= 0) return;
  Color32& d = px_[static_cast<size_t>(x + y * width_)];
  const Color dc = ToColor(d);
  const float keep = dc.a * (1 - sa);
  const float oa = sa + keep;
  d = ToColor32({(c.r * sa + dc.r * keep) / oa, (c.g * sa + dc.g * keep) / oa, (c.b * sa + dc.b * keep) / oa, oa});
}

void Painter::Clear(Color c) { std::fill(px_.begin(), px_.end(), ToColor32(c)); }

// The floor keeps Raster's division by the softness away from zero.
void Painter::SetSoftness(float pixels) { softness_ = std::max(pixels, 0.01f); }

template <class Sdf, class Paint>
void Painter::Raster(float x0, float y0, float x1, float y1, Sdf sdf, Paint paint) {
  // Coverage reaches half the softness beyond the edge, so this margin keeps soft edges from being
  // cut off at the box.
  const float m = softness_ + 1;
  const int ix0 = std::max(0, static_cast<int>(std::floor(x0 - m)));
  const int iy0 = std::max(0, static_cast<int>(std::floor(y0 - m)));
  const int ix1 = std::min(width_ - 1, static_cast<int>(std::ceil(x1 + m)));
  const int iy1 = std::min(height_ - 1, static_cast<int>(std::ceil(y1 + m)));
  for (int y = iy0; y <= iy1; ++y)
    for (int x = ix0; x <= ix1; ++x) {
      const Vec2 p{x + 0.5f, y + 0.5f};
      // Half covered on the edge itself. With softness 1 the ramp runs from full at -0.5 to
      // nothing at +0.5; with softness 4, from -2 to +2.
      const float cov = std::clamp(0.5f - sdf(p) / softness_, 0.0f, 1.0f);
      if (cov > 0) Blend(x, y, paint(p), cov);
    }
}

void Painter::FillRect(float x, float y, float w, float h, Color c) { FillRoundedRect(x, y, w, h, 0, c); }
void Painter::FillRect(float x, float y, float w, float h, const Shader& s) { FillRoundedRect(x, y, w, h, 0, s); }

void Painter::FillCircle(Vec2 c, float r, Color col) {
  Raster(
      c.x - r, c.y - r, c.x + r, c.y + r, [&](Vec2 p) { return SdCircle(p, c, r); }, [&](Vec2) { return col; });
}
void Painter::FillCircle(Vec2 c, float r, const Shader& s) {
  Raster(
      c.x - r, c.y - r, c.x + r, c.y + r, [&](Vec2 p) { return SdCircle(p, c, r); }, s);
}

void Painter::StrokeCircle(Vec2 c, float r, float t, Color col) {
  const float o = r + t / 2;
  // Taking the absolute distance turns the disc into a ring centred on r: r = 10 and t = 4 paint
  // from 8 to 12.
  Raster(
      c.x - o, c.y - o, c.x + o, c.y + o, [&](Vec2 p) { return std::fabs(SdCircle(p, c, r)) - t / 2; },
      [&](Vec2) { return col; });
}

void Painter::FillEllipse(Vec2 c, Vec2 r, Color col) {
  FillEllipse(c, r, [col](Vec2) { return col; });
}
void Painter::FillEllipse(Vec2 c, Vec2 r, const Shader& s) {
  // SdEllipse divides by both radii.
  if (r.x <= 0 || r.y <= 0) return;
  Raster(
      c.x - r.x, c.y - r.y, c.x + r.x, c.y + r.y, [&](Vec2 p) { return SdEllipse(p, c, r); }, s);
}

void Painter::FillRoundedRect(float x, float y, float w, float h, float radius, Color c) {
  FillRoundedRect(x, y, w, h, radius, [c](Vec2) { return c; });
}
void Painter::FillRoundedRect(float x, float y, float w, float h, float radius, const Shader& s) {
  if (w <= 0 || h <= 0) return;
  const Vec2 half{w / 2, h / 2}, centre{x + w / 2, y + h / 2};
  // A radius too large for the box is cut to half its shorter side, giving pill ends: 50 on a 100
  // x 40 box becomes 20.
  const float r = std::clamp(radius, 0.0f, std::min(half.x, half.y));
  Raster(
      x, y, x + w, y + h, [&](Vec2 p) { return SdRoundBox(p, centre, half, r); }, s);
}

void Painter::StrokeRoundedRect(float x, float y, float w, float h, float radius, float t, Color c) {
  if (w <= 0 || h <= 0) return;
  const Vec2 half{w / 2, h / 2}, centre{x + w / 2, y + h / 2};
  const float r = std::clamp(radius, 0.0f, std::min(half.x, half.y));
  Raster(
      x - t, y - t, x + w + t, y + h + t,
      [&](Vec2 p) { return std::fabs(SdRoundBox(p, centre, half, r)) - t / 2; }, [&](Vec2) { return c; });
}

void Painter::FillPolygon(std::span<const Vec2> pts, Color c) {
  FillPolygon(pts, [c](Vec2) { return c; });
}
void Painter::FillPolygon(std::span<const Vec2> pts, const Shader& s) {
  if (pts.size() < 3) return;
  float x0, y0, x1, y1;
  PointBounds(pts, x0, y0, x1, y1);
  Raster(
      x0, y0, x1, y1, [&](Vec2 p) { return SdPolygon(p, pts); }, s);
}

void Painter::StrokePolygon(std::span<const Vec2> pts, float t, Color c, bool closed) {
  if (pts.size() < 2) return;
  float x0, y0, x1, y1;
  PointBounds(pts, x0, y0, x1, y1);
  // An open line drops the edge from the last point to the first; the modulo below wraps only when
  // closed.
  const size_t edges = closed ? pts.size() : pts.size() - 1;
  // One pass over the union of the edges, so joints are not painted twice.
  Raster(
      x0 - t, y0 - t, x1 + t, y1 + t,
      [&](Vec2 p) {
        float d = 1e30f;
        for (size_t i = 0; i < edges; ++i) d = std::min(d, SdSegment(p, pts[i], pts[(i + 1) % pts.size()]));
        return d - t / 2;
      },
      [&](Vec2) { return c; });
}

void Painter::Line(Vec2 a, Vec2 b, float t, Color c) {
  Raster(
      std::min(a.x, b.x) - t, std::min(a.y, b.y) - t, std::max(a.x, b.x) + t, std::max(a.y, b.y) + t,
      [&](Vec2 p) { return SdSegment(p, a, b) - t / 2; }, [&](Vec2) { return c; });
}

void Painter::VerticalGradient(float x, float y, float w, float h, Color bottom, Color top) {
  FillRect(x, y, w, h, VerticalGradientShader(y, bottom, y + h, top));
}

void Painter::HorizontalGradient(float x, float y, float w, float h, Color left, Color right) {
  FillRect(x, y, w, h, HorizontalGradientShader(x, left, x + w, right));
}

// The ends are captured by value, so the shader can outlive this call. A zero span gives c0
// everywhere.
Painter::Shader Painter::VerticalGradientShader(float y0, Color c0, float y1, Color c1) {
  const float span = y1 - y0;
  return [=](Vec2 p) { return Color::Lerp(c0, c1, span != 0 ? (p.y - y0) / span : 0.0f); };
}

Painter::Shader Painter::HorizontalGradientShader(float x0, Color c0, float x1, Color c1) {
  const float span = x1 - x0;
  return [=](Vec2 p) { return Color::Lerp(c0, c1, span != 0 ? (p.x - x0) / span : 0.0f); };
}

Painter::Shader Painter::RadialGradientShader(Vec2 centre, float radius, Color inner, Color outer) {
  return [=](Vec2 p) {
    return Color::Lerp(inner, outer, radius > 0 ? Len(p.x - centre.x, p.y - centre.y) / radius : 1.0f);
  };
}

// The noise is taken by value and kept in the shader, so the caller's object need not live on.
Painter::Shader Painter::NoiseShader(ValueNoise noise, float cell, Color low, Color high, int octaves) {
  const float inv = 1.0f / std::max(cell, 1e-3f);
  return [=](Vec2 p) { return Color::Lerp(low, high, noise.Fractal(p.x * inv, p.y * inv, octaves)); };
}

void Painter::ApplyNoise(const ValueNoise& noise, float cell, float strength, int octaves) {
  const float inv = 1.0f / std::max(cell, 1e-3f);
  for (int y = 0; y < height_; ++y)
    for (int x = 0; x < width_; ++x) {
      Color32& d = px_[static_cast<size_t>(x + y * width_)];
      if (d.a == 0) continue;
      // Noise of 0.5 leaves a pixel unchanged; with strength 0.2, noise of 0 multiplies by 0.8 and
      // noise of 1 by 1.2.
      const float f = 1 + strength * (2 * noise.Fractal((x + 0.5f) * inv, (y + 0.5f) * inv, octaves) - 1);
      Color c = ToColor(d);
      d = ToColor32({c.r * f, c.g * f, c.b * f, c.a});
    }
}

// The mask needs one entry per pixel, in buffer order. The colour fills only what the picture lets
// through: a pixel of alpha 0.75 over a full mask of an opaque colour takes 0.25 of it, and an
// opaque pixel stays as it was.
void Painter::Underlay(const std::vector<float>& mask, Color c) {
  for (size_t i = 0; i < px_.size(); ++i) {
    const float ua = std::clamp(mask[i] * c.a, 0.0f, 1.0f);
    if (ua <= 0) continue;
    const Color cur = ToColor(px_[i]);
    const float under = ua * (1 - cur.a);
    const float oa = cur.a + under;
    px_[i] = ToColor32({(cur.r * cur.a + c.r * under) / oa, (cur.g * cur.a + c.g * under) / oa,
                        (cur.b * cur.a + c.b * under) / oa, oa});
  }
}

void Painter::Outline(float thickness, Color c) {
  if (thickness <= 0) return;
  // The alpha is read from the pixels as they are (only the mask is written until the underlay):
  // fully opaque is 255, "half covered or more" 128 and up.
  auto alpha = [this](size_t i) { return px_[i].a; };
  const int reach = static_cast<int>(std::ceil(thickness + 1));
  struct Offset {
    int dx, dy;
    float dist;
  };
  // Offsets are sorted nearest first, so the search below can stop at its first solid pixel.
  std::vector<Offset> disk;
  for (int dy = -reach; dy <= reach; ++dy)
    for (int dx = -reach; dx <= reach; ++dx) {
      const float d = Len(static_cast<float>(dx), static_cast<float>(dy));
      if (d <= thickness + 1) disk.push_back({dx, dy, d});
    }
  // Ties broken by place, so every standard library gives the same order.
  std::sort(disk.begin(), disk.end(), [](const Offset& a, const Offset& b) {
    return a.dist != b.dist ? a.dist < b.dist : (a.dy != b.dy ? a.dy < b.dy : a.dx < b.dx);
  });
  std::vector<float> mask(px_.size(), 0.0f);
  for (int y = 0; y < height_; ++y)
    for (int x = 0; x < width_; ++x) {
      const size_t i = static_cast<size_t>(x + y * width_);
      if (alpha(i) == 255) continue;  // nothing shows through
      // The nearest solid pixel (half covered or more) decides the band's coverage.
      for (const Offset& o : disk) {
        const int sx = x + o.dx, sy = y + o.dy;
        if (sx < 0 || sy < 0 || sx >= width_ || sy >= height_) continue;
        if (alpha(static_cast<size_t>(sx + sy * width_)) >= 128) {
          // Full up to the thickness, then fading over one pixel: for thickness 3, a distance of
          // 3.5 gives 0.5. A half-covered edge pixel finds itself at distance 0, so the band also
          // fills in behind smooth edges and leaves no gap.
          mask[i] = std::clamp(thickness + 1 - o.dist, 0.0f, 1.0f);
          break;
        }
      }
    }
  Underlay(mask, c);
}

void Painter::DropShadow(Vec2 offset, float blur, Color c) {
  // The shadow's mask is the picture's alpha moved by the offset, blurred in place a line at a
  // time: one picture-size buffer beside the picture, not three (cards are large).
  const int ox = static_cast<int>(std::lround(offset.x)), oy = static_cast<int>(std::lround(offset.y));
  std::vector<float> mask(px_.size(), 0.0f);
  for (int y = 0; y < height_; ++y)
    for (int x = 0; x < width_; ++x) {
      const int sx = x - ox, sy = y - oy;
      if (sx >= 0 && sy >= 0 && sx < width_ && sy < height_)
        mask[static_cast<size_t>(x + y * width_)] = px_[static_cast<size_t>(sx + sy * width_)].a / 255.0f;
    }
  // Three box blurs in each direction come close to a gaussian.
  const int r = std::max(0, static_cast<int>(std::lround(blur / 3)));
  if (r > 0) {
    std::vector<float> line(static_cast<size_t>(std::max(width_, height_)));
    auto pass = [&](bool horizontal) {
      const int n = horizontal ? width_ : height_, lines = horizontal ? height_ : width_;
      for (int l = 0; l < lines; ++l) {
        auto at = [&](int k) -> float& {
          return horizontal ? mask[static_cast<size_t>(k + l * width_)]
                            : mask[static_cast<size_t>(l + k * width_)];
        };
        // The running sum needs the values from before this pass, while at(k) overwrites them, so
        // the line is copied first.
        for (int k = 0; k < n; ++k) line[static_cast<size_t>(k)] = at(k);
        float sum = 0;
        for (int k = -r; k <= r; ++k) sum += (k >= 0 && k < n) ? line[static_cast<size_t>(k)] : 0.0f;
        for (int k = 0; k < n; ++k) {
          // Divides by the full window even near the border, where pixels outside count as empty,
          // so the shadow thins out there.
          at(k) = sum / (2 * r + 1);
          // Slides the window one step: with r = 2 at k = 5 it holds 3 to 7, then gains 8 and
          // loses 3.
          const int add = k + r + 1, drop = k - r;
          if (add < n) sum += line[static_cast<size_t>(add)];
          if (drop >= 0) sum -= line[static_cast<size_t>(drop)];
        }
      }
    };
    for (int i = 0; i < 3; ++i) {
      pass(true);
      pass(false);
    }
  }
  Underlay(mask, c);
}

TexturePtr Painter::ToTexture() const { return Texture::FromPixels32(width_, height_, px_); }

// The sprite spans the whole picture, including any room left for outline and shadow; 200 pixels
// at 100 per unit come out 2 units wide.
SpritePtr Painter::ToSprite(float pixelsPerUnit, Vec2 pivot) const {
  return Sprite::Create(ToTexture(), Rect{0, 0, static_cast<float>(width_), static_cast<float>(height_)}, pivot,
                        pixelsPerUnit);
}

}  // namespace hf
