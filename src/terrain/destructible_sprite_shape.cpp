#include "terrain/destructible_sprite_shape.h"

#include <string>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/physics/polygon_collider2d.h"
#include "platform/render/shape_picture.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/sprite_shape_controller.h"
#include "platform/render/sprite_shape_renderer.h"
#include "terrain/spare_bits.h"

namespace hf {

namespace {

// Which pixels of the picture are opaque, read band by band as the bake paints them.
class SolidRows : public PaintedRows {
 public:
  explicit SolidRows(std::optional<BinaryImage>& bits) : bits_(bits) {}
  void Begin(int width, int height) override { bits_.emplace(SpareBits::TakeImage(width, height)); }
  void Rows(const uint8_t* rgba, int firstRow, int lastRow) override {
    BinaryImageRowsFromRGBA(*bits_, rgba, firstRow, lastRow);
  }

 private:
  std::optional<BinaryImage>& bits_;
};

}  // namespace

SpriteShapeController* DestructibleSpriteShape::controller() const {
  return gameObject()->GetComponent<SpriteShapeController>();
}

SpriteShapeRenderer* DestructibleSpriteShape::shapeRenderer() const {
  return gameObject()->GetComponent<SpriteShapeRenderer>();
}

void DestructibleSpriteShape::OnCreate() {
  DestructibleSprite::OnCreate();
  SpriteShapeController* c = controller();
  if (!c || !c->profile) return;
  spriteShape = c->profile.get();
  for (const SpriteShapeAngleRange& r : spriteShape->angleRanges)
    if (!r.sprites.empty()) {
      sprite = r.sprites.front();
      break;
    }
  if (prepareAtCreate) prepare();
}

void DestructibleSpriteShape::note(std::string line) {
  if (holdNotes_) {
    notes_.push_back(std::move(line));
  } else {
    Debug::Log(line);
  }
}

void DestructibleSpriteShape::prepare() {
  holdNotes_ = true;
  if (takeFirstPicture() && doInit) {
    makeFirstBits();
    traceAhead();
  }
  holdNotes_ = false;
  prepared_ = true;
}

void DestructibleSpriteShape::placeBits(SpriteShapeRenderer& r) {
  const Bounds box = r.bounds();
  xBounds = box.extents.x;
  yBounds = box.extents.y;
  // The box need not be centred on the object: the bits are placed around its centre.
  boxCentre = (box.center - transform()->position()).xy();
}

bool DestructibleSpriteShape::takeFirstPicture() {
  SpriteShapeController* c = controller();
  SpriteShapeRenderer* r = shapeRenderer();
  if (!c || !r) {
    note("DestructibleSpriteShape on \"" + gameObject()->name +
         "\": no spline-shaped sprite to work on; the object stays as it is");
    return false;
  }
  paintedBits_.reset();
  SolidRows solid(paintedBits_);
  c->BakeMesh(&solid);
  // After the bake the controller's profile is the one the shape is drawn with.
  spriteShape = &c->spriteShape();
  if (!spriteShape->fillTexture) {
    note("DestructibleSpriteShape on \"" + gameObject()->name + "\": the profile has no fill texture");
    return false;
  }
  // The picture baked for this shape alone is ours to cut (no copy of a battle-size picture in
  // the first frame); a profile's own fill texture is shared and never written, so it is copied.
  if (spriteShape->fillTexture == c->picture()) {
    tex = c->picture();
  } else {
    tex = spriteShape->fillTexture->Copy();
    paintedBits_.reset();  // not the picture the bits were read from
  }
  for (const SpritePtr& s : c->spriteArray())
    if (s && s->texture()) note(std::to_string(s->texture()->width()));
  placeBits(*r);
  if (!sprite) sprite = Sprite::Create(tex);
  return true;
}

void DestructibleSpriteShape::OnStart() {
  if (prepared_) {
    // Picture and bits were made at the scene's load: what is left is this frame's part.
    poly = gameObject()->GetComponent<PolygonCollider2D>();
    for (const std::string& line : notes_) Debug::Log(line);
    notes_.clear();
    // Placed again in case the object was moved since.
    if (SpriteShapeRenderer* r = shapeRenderer(); r && hasBinaryImage()) placeBits(*r);
  } else {
    DestructibleSprite::OnStart();
  }
  // Unlike a sprite, the shape's collider is the traced fill from the first frame on: the tidied
  // bits applied to the picture, lumps split off, and the outline traced (once: see tracesAtStart).
  if (hasBinaryImage()) updateCollider();
}

BinaryImage DestructibleSpriteShape::firstBits() {
  std::optional<BinaryImage> bits = std::move(paintedBits_);
  paintedBits_.reset();
  if (bits && bits->x == tex->width() && bits->y == tex->height()) return std::move(*bits);
  if (bits) SpareBits::Give(std::move(*bits));
  return DestructibleSprite::firstBits();
}

int DestructibleSpriteShape::anchoredIsland(const std::vector<Island>& islands) const {
  int largest = -1;
  for (std::size_t i = 0; i < islands.size(); ++i)
    if (largest < 0 || islands[i].count > islands[static_cast<std::size_t>(largest)].count)
      largest = static_cast<int>(i);
  return largest;
}

void DestructibleSpriteShape::lookOfPiece(SpriteRenderer& piece) const {
  if (const SpriteShapeRenderer* r = shapeRenderer()) {
    piece.color = r->color;
    piece.sortingOrder = r->sortingOrder;
  }
}

void DestructibleSpriteShape::show(const TexturePtr& t) {
  const Rect rect =
      sprite ? sprite->rect() : Rect{0, 0, static_cast<float>(t->width()), static_cast<float>(t->height())};
  sprite = Sprite::Create(t, rect, Vec2{0.5f, 0.5f}, 100);
  // The working picture is what the ground looks like now; diagnostic views stay off screen.
  if (t == tex)
    if (SpriteShapeRenderer* r = shapeRenderer()) r->SetPicture(tex);
}

}  // namespace hf
