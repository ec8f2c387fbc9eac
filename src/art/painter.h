#pragma once
// Paints art in code on a CPU RGBA8 buffer, then hands it over as a texture or sprite.
//
// Coordinates are pixels with y up, like textures: (0, 0) is the bottom-left corner of the
// bottom-left pixel, so pixel (x, y) covers [x, x+1] × [y, y+1] and its centre is (x+.5, y+.5).
// Every shape is drawn from its distance field, so edges are anti-aliased over `softness` pixels
// (1 = crisp but smooth; larger values give soft glows and highlights). Paint is laid over what is
// there (straight alpha, "over").
//
// The look we aim for: bright fills with a vertical gradient, a dark outline (Outline), a soft
// white highlight near the top (FillEllipse with a large softness) and a drop shadow.
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "art/value_noise.h"
#include "platform/core/math.h"
#include "platform/render/color.h"
#include "platform/render/sprite.h"
#include "platform/render/texture.h"

namespace hf {

class Painter {
 public:
  // The colour at a point (pixel units): gradients, noise, anything.
  using Shader = std::function<Color(Vec2 p)>;

  Painter(int width, int height, Color background = Color::Clear());

  int width() const { return width_; }
  int height() const { return height_; }
  // Pixel-array order x + y * width, row 0 at the bottom (the texture's order).
  const std::vector<Color32>& pixels() const { return px_; }
  std::vector<Color32>& pixels() { return px_; }
  Color32 Get(int x, int y) const;    // outside: transparent
  void Set(int x, int y, Color32 c);  // outside: ignored
  // Lays `c` over pixel (x, y) with `coverage` (0..1) of its alpha.
  void Blend(int x, int y, Color c, float coverage = 1);
  void Clear(Color c = Color::Clear());

  // Edge width in pixels for the shapes that follow (at least 0.01).
  void SetSoftness(float pixels);
  float softness() const { return softness_; }

  // --- shapes ---
  void FillRect(float x, float y, float w, float h, Color c);
  void FillRect(float x, float y, float w, float h, const Shader& s);
  void FillCircle(Vec2 centre, float radius, Color c);
  void FillCircle(Vec2 centre, float radius, const Shader& s);
  void StrokeCircle(Vec2 centre, float radius, float thickness, Color c);
  void FillEllipse(Vec2 centre, Vec2 radii, Color c);
  void FillEllipse(Vec2 centre, Vec2 radii, const Shader& s);
  void FillRoundedRect(float x, float y, float w, float h, float radius, Color c);
  void FillRoundedRect(float x, float y, float w, float h, float radius, const Shader& s);
  void StrokeRoundedRect(float x, float y, float w, float h, float radius, float thickness, Color c);
  // Any simple or self-crossing polygon (even-odd rule); points in order, not repeated at the end.
  void FillPolygon(std::span<const Vec2> points, Color c);
  void FillPolygon(std::span<const Vec2> points, const Shader& s);
  void StrokePolygon(std::span<const Vec2> points, float thickness, Color c, bool closed = true);
  // A line with round ends.
  void Line(Vec2 a, Vec2 b, float thickness, Color c);

  // --- fills over rectangles ---
  void VerticalGradient(float x, float y, float w, float h, Color bottom, Color top);
  void HorizontalGradient(float x, float y, float w, float h, Color left, Color right);
  static Shader VerticalGradientShader(float y0, Color c0, float y1, Color c1);
  static Shader HorizontalGradientShader(float x0, Color c0, float x1, Color c1);
  static Shader RadialGradientShader(Vec2 centre, float radius, Color inner, Color outer);
  // Value-noise texture between two colours; `cell` pixels per lattice cell.
  static Shader NoiseShader(ValueNoise noise, float cell, Color low, Color high, int octaves = 3);

  // --- whole-picture effects ---
  // Darkens or lightens each painted pixel by up to ±`strength` (0..1) with value noise; alpha kept.
  void ApplyNoise(const ValueNoise& noise, float cell, float strength, int octaves = 3);
  // A band of `c` around everything painted so far, `thickness` pixels wide, under the painting.
  void Outline(float thickness, Color c);
  // A blurred copy of the painting's silhouette in `c`, moved by `offset`, laid under it.
  void DropShadow(Vec2 offset, float blur, Color c);

  // --- hand-over ---
  TexturePtr ToTexture() const;
  SpritePtr ToSprite(float pixelsPerUnit = 100, Vec2 pivot = {0.5f, 0.5f}) const;

 private:
  template <class Sdf, class Paint>
  void Raster(float x0, float y0, float x1, float y1, Sdf sdf, Paint paint);
  // Lays the current picture over a layer of `c` whose alpha per pixel is `mask`.
  void Underlay(const std::vector<float>& mask, Color c);

  int width_, height_;
  std::vector<Color32> px_;
  float softness_ = 1.0f;
};

}  // namespace hf
