#pragma once

// The destructible sprite for a ground drawn as a spline-shaped sprite. It works exactly as a
// DestructibleSprite (the same bit image, tracer, craters, collider and pieces); only the first
// picture and the way a new picture is shown differ. The first picture is the profile's fill
// texture after a bake, which the platform paints from the baked shape at 100 pixels per unit over
// the shape's box, so the bits, the traced collider and what is drawn all agree. The collider is
// traced at the first frame. Each crater's picture goes into `sprite` and is handed to the shape's
// renderer, so craters show. When the solid falls apart the largest island stays as the shape and
// the others split off as plain destructible sprites: they carry their own picture, no spline.

#include <optional>
#include <string>
#include <vector>

#include "platform/render/sprite.h"
#include "platform/render/sprite_shape_profile.h"
#include "terrain/destructible_sprite.h"

namespace hf {

class SpriteShapeController;
class SpriteShapeRenderer;

class DestructibleSpriteShape : public DestructibleSprite {
 public:
  // Scene data, set while the scene is being built: bake and paint the picture and make its bits
  // when the component is created (once the scene is built, after a map maker that builds its
  // outline then) rather than at the first frame, which then only traces the collider and shows
  // the picture. Log lines of the bake still come at the first frame.
  bool prepareAtCreate = false;

  void OnCreate() override;
  void OnStart() override;
  // Its bit images differ in size from battle to battle: their memory goes on to the next one.
  void OnDestroyed() override { giveBitsToNextGround(); }

  const SpriteShapeProfile* profileView() const { return spriteShape; }
  const SpritePtr& spriteView() const { return sprite; }

 protected:
  bool takeFirstPicture() override;
  void show(const TexturePtr& t) override;
  // A spline ground that falls apart keeps its largest island in place, as itself; only the
  // smaller islands fall, so a crater can break off a lump without dropping the whole field.
  int anchoredIsland(const std::vector<Island>& islands) const override;
  // Pieces are drawn like the shape: its renderer's colour and drawing order.
  void lookOfPiece(SpriteRenderer& piece) const override;
  // OnStart rebuilds the collider at once, which traces it from scratch.
  bool tracesAtStart() const override { return false; }
  // The bits were read from the picture as it was painted, band by band.
  BinaryImage firstBits() override;
  bool linesUpPictureAtStart() const override { return true; }

 private:
  SpriteShapeController* controller() const;
  SpriteShapeRenderer* shapeRenderer() const;
  // The whole-picture part of the start: picture and bits (prepareAtCreate).
  void prepare();
  // Where the bits stand in the object's frame, from the shape renderer's box.
  void placeBits(SpriteShapeRenderer& r);
  void note(std::string line);

  const SpriteShapeProfile* spriteShape = nullptr;  // the controller's profile
  SpritePtr sprite;  // first edge sprite at creation, then the latest picture (never drawn itself)
  // The bits of the baked picture, read as it was painted; taken by the first frame.
  std::optional<BinaryImage> paintedBits_;
  bool prepared_ = false;
  bool holdNotes_ = false;
  std::vector<std::string> notes_;  // log lines held while preparing, written at the first frame
};

}  // namespace hf
