#pragma once

// A sprite that can be blown apart. Its solid pixels live in a bit image; a crater clears bits,
// makes those pixels transparent, retraces the outlines of what is left and hands them to the
// polygon collider on the same object, all before ApplyDamage returns. With doSplit, islands that
// fall apart become free-falling pieces of their own.

#include <optional>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"
#include "platform/render/texture.h"
#include "terrain/destructible_start.h"
#include "terrain_core/binary_image.h"
#include "terrain_core/islands.h"
#include "terrain_core/tracer.h"

namespace hf {

class PolygonCollider2D;
class SpriteRenderer;

class DestructibleSprite : public Component {
 public:
  // The working texture: a private copy of the sprite's texture made at the first frame. Every
  // change is written into it in place (only the changed rectangle, uploaded as such), so it is
  // the picture being shown after each crater; callers that need an earlier state copy it.
  TexturePtr tex;
  bool doInit = true;    // build the bit image at the first frame
  bool doSplit = false;  // break into pieces when the solid falls apart into islands
  // Diagnostic views: each acts once on the next frame and turns itself off.
  bool doRefresh = false;
  bool doBI = false;
  bool doErosion = false;
  bool doDilation = false;
  bool doSub = false;
  bool doSub2 = false;
  bool doVert = false;
  bool doVertLong = false;
  bool doComplete = false;
  float pixelsToUnits = 100;  // pixels per unit used to place outline points and pieces
  float pixelOffset = 0.5f;   // puts outline points on pixel centres
  float xBounds = 0;          // half the sprite's width and height in local units (first frame)
  float yBounds = 0;
  int islandCount = 0;  // paths last set on the collider

  void OnCreate() override;
  void OnStart() override;
  void OnFrame() override;

  // Before the first frame: work on `working` itself instead of a copy of the sprite's texture,
  // starting from `start` (copied) instead of reading and tidying the picture. For a scene that
  // hands over a picture nothing else draws or writes, already in line with `start` (see
  // PrepareDestructiblePicture), so the first frame does no whole-image work.
  void StartFrom(TexturePtr working, std::shared_ptr<const DestructibleStart> start);

  // Cuts a crater of `radius` texture pixels around the world point and rebuilds picture,
  // collider and (with doSplit) pieces. Needs the bit image (first frame done with doInit).
  void ApplyDamage(Vec2 point, int radius);

  // Read-only views for tests and tools.
  bool hasBinaryImage() const { return binaryImage.has_value(); }
  const BinaryImage& binaryImageView() const { return *binaryImage; }
  PolygonCollider2D* collider() const { return poly.get(); }
  // Where the bits stand in the object's frame: the bottom-left corner of pixel (0, 0). Pixel
  // (c, r) covers the square from there plus (c, r) / pixelsToUnits; its outline points sit at
  // its centre.
  Vec2 bitsOrigin() const { return boxCentre - Vec2{xBounds, yBounds}; }

 protected:
  // Where the first picture comes from: the sprite renderer's texture (copied) and its sprite's
  // half size. False, with a log line, when there is nothing to work on.
  virtual bool takeFirstPicture();
  // Shows `t` on the renderer through a new sprite with the current sprite's rectangle.
  virtual void show(const TexturePtr& t);
  // The centre of the box the bits stand for, in local units: the crater mapping and the outline
  // points are placed around it (the sprite's pivot, so 0 for a sprite).
  Vec2 boxCentre{0, 0};

  // When the solid falls apart: the island that stays as this object, or -1 for none (a sprite:
  // every island becomes a piece and this object goes). The others fall as pieces that carry only
  // their own pixels when one island stays.
  virtual int anchoredIsland(const std::vector<Island>& islands) const;
  // The colour and drawing order a piece is drawn with: this object's sprite renderer's.
  virtual void lookOfPiece(SpriteRenderer& piece) const;
  // Whether the first frame traces the collider from the fresh bit image. A kind that rebuilds
  // its collider straight after (which traces it again from scratch) says no, so that whole-image
  // trace is done once.
  virtual bool tracesAtStart() const { return true; }
  // The bits of the first picture (`tex` by then): read from it, unless the kind made them as the
  // picture was painted.
  virtual BinaryImage firstBits();
  // Whether the first frame makes the picture transparent where tidying cleared bits, at once and
  // only there (a kind whose first frame rebuilds the collider; the others do it, over the whole
  // picture, at their first rebuild).
  virtual bool linesUpPictureAtStart() const { return false; }

  // The bit image of the first picture (`tex`): its bits read, tidied, and with
  // linesUpPictureAtStart the picture lined up with them.
  void makeFirstBits();
  // Traces the whole outline of the bit image now, for the next rebuild to use if nothing changes
  // before it (and to update locally if something does).
  void traceAhead();
  // Traces `solid` from scratch, the outline image in kept memory.
  void resetTracer(const BinaryImage& solid);
  // Hands the memory of the bit image and its outline to the next ground (spare_bits.h); for a
  // kind whose bits are made afresh each time (a painted ground copies its start instead).
  void giveBitsToNextGround();
  void updateCollider();
  void setCollider(Paths paths);

  // The bit image was rebuilt wholesale: the next rebuild starts from scratch.
  void resetBinaryImage(BinaryImage b);

  std::optional<BinaryImage> binaryImage;
  Ref<PolygonCollider2D> poly;

 private:
  // Islands come from findIslands (islands.h): the same islands, first pixels and boxes as
  // repeated first-pixel searches with floodFill, found from runs of pixels instead.
  void split(const BinaryImage& b);

  SpriteRenderer* renderer() const;
  void traceWholeOutline();
  // The first bits tidied into `solid` (read's size), and with `lineUp` the picture made
  // transparent where tidying cleared them; true when it was (the picture has read's size).
  bool tidyAtStart(const BinaryImage& read, BinaryImage& solid, bool lineUp);

  // Between rebuilds: the outline of binaryImage, kept up to date crater by crater.
  OutlineTracer tracer_;
  // Where binaryImage changed since the last rebuild, so the picture may not agree with it: the
  // whole image after a wholesale change (start-up tidying clears bits whose pixels are still
  // opaque), unless the start lined the picture up at once (linesUpPictureAtStart).
  BitRect changed_;
  // The outline is traced from scratch at the next rebuild, and islands looked for everywhere.
  bool wholeImageChanged_ = true;
  // The paths of tracer_'s last trace, made ahead (traceAhead) and not yet set on the collider.
  std::optional<Paths> tracedAhead_;
  // The solid was found in one piece (or none) at the last split check.
  bool onePiece_ = false;
  // The pieces round the latest crater, read before it was cut (splitting on, solid in one piece)
  // and after; kept between craters for their storage.
  WindowPieces windowBefore_, windowAfter_;
  bool windowRead_ = false;
  // A piece made by split: at its first frame it takes its outline as its collider.
  bool piece_ = false;
  // Handed over by StartFrom, taken at the first frame.
  TexturePtr givenPicture_;
  std::shared_ptr<const DestructibleStart> givenStart_;
};

}  // namespace hf
