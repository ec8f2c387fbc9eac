#include "terrain/destructible_sprite.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>
#include <string>
#include <utility>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/parallel.h"
#include "platform/core/portable_math.h"
#include "platform/core/runtime.h"
#include "platform/physics/polygon_collider2d.h"
#include "platform/physics/rigidbody2d.h"
#include "platform/render/sprite.h"
#include "platform/render/sprite_renderer.h"
#include "terrain/destructible_textures.h"
#include "terrain/spare_bits.h"
#include "terrain_core/islands.h"
#include "terrain_core/morphology.h"

namespace hf {

namespace {

BitRect wholeOf(const BinaryImage& b) { return BitRect{0, 0, b.x - 1, b.y - 1}; }

BitRect joined(BitRect a, BitRect b) {
  if (a.Empty()) return b;
  if (b.Empty()) return a;
  return BitRect{std::min(a.minX, b.minX), std::min(a.minY, b.minY), std::max(a.maxX, b.maxX),
                 std::max(a.maxY, b.maxY)};
}

}  // namespace

void DestructibleSprite::OnCreate() {
  // The collider is part of the component's contract: bring one along when the object has none.
  if (!gameObject()->GetComponent<PolygonCollider2D>()) gameObject()->AddComponent<PolygonCollider2D>();
}

SpriteRenderer* DestructibleSprite::renderer() const { return gameObject()->GetComponent<SpriteRenderer>(); }

bool DestructibleSprite::takeFirstPicture() {
  SpriteRenderer* sr = renderer();
  if (!sr || !sr->sprite || !sr->sprite->texture()) {
    Debug::Log("DestructibleSprite on \"" + gameObject()->name +
               "\": no sprite to work on; the object stays as it is");
    return false;
  }
  const Bounds bounds = sr->sprite->bounds();
  xBounds = bounds.extents.x;
  yBounds = bounds.extents.y;
  if (givenPicture_) {
    // Handed over for this sprite alone: no copy.
    tex = std::move(givenPicture_);
  } else {
    // A private copy: the texture may be shared with other objects and is never written.
    tex = sr->sprite->texture()->Copy();
  }
  return true;
}

void DestructibleSprite::OnStart() {
  poly = gameObject()->GetComponent<PolygonCollider2D>();
  // The start made once for a handed-over picture: its tidied bits and their outline.
  const std::shared_ptr<const DestructibleStart> start = std::move(givenStart_);
  if (!takeFirstPicture() || !doInit) return;
  if (start) {
    binaryImage = start->solid;
    tracer_ = start->outline;
    changed_ = BitRect{};
    wholeImageChanged_ = false;
    // Traced from these bits, as every collider after a crater is.
    setCollider(start->paths);
    return;
  }
  makeFirstBits();
  // The first collider is traced from the bit image like every later one, so what stands on the
  // ground meets the same outline before the first crater as after it (and a fresh piece lands
  // instead of falling through until its first crater).
  if (tracesAtStart()) traceWholeOutline();
}

void DestructibleSprite::StartFrom(TexturePtr working, std::shared_ptr<const DestructibleStart> start) {
  if (!working || !start || start->solid.x != working->width() || start->solid.y != working->height()) {
    Debug::Log("DestructibleSprite.StartFrom on \"" + gameObject()->name +
               "\": the picture and its start do not match; it starts from a copy instead");
    return;
  }
  givenPicture_ = std::move(working);
  givenStart_ = std::move(start);
}

BinaryImage DestructibleSprite::firstBits() { return BinaryImageFromTex(*tex); }

void DestructibleSprite::makeFirstBits() {
  BinaryImage read = firstBits();
  BinaryImage solid = SpareBits::TakeImage(read.x, read.y);
  const bool inLine = tidyAtStart(read, solid, linesUpPictureAtStart());
  SpareBits::Give(std::move(read));
  resetBinaryImage(std::move(solid));
  // Lined up, the picture needs nothing more from the first rebuild (which still traces and
  // looks for islands over the whole image).
  if (inLine) changed_ = BitRect{};
}

bool DestructibleSprite::tidyAtStart(const BinaryImage& read, BinaryImage& solid, bool lineUp) {
  lineUp = lineUp && !tex->released() && tex->width() == read.x && tex->height() == read.y;
  // A battle ground is a few million pixels: its rows are tidied (and the picture lined up) in
  // runs on several threads at once, each run writing only its own rows of both.
  constexpr int kRowsPerRun = 64;
  const int runs = (read.y + kRowsPerRun - 1) / kRowsPerRun;
  std::vector<BitRect> cleared(static_cast<std::size_t>(runs));
  Parallel::For(runs, [&](int k) {
    const int first = k * kRowsPerRun, last = std::min(read.y, first + kRowsPerRun) - 1;
    tidyRows(read, solid, first, last);
    if (lineUp) cleared[static_cast<std::size_t>(k)] = ApplyTidyingToRows(*tex, read, solid, first, last);
  });
  BitRect box;
  for (const BitRect& r : cleared) box = joined(box, r);
  if (!box.Empty()) tex->MarkDirty(box.minX, box.minY, box.maxX - box.minX + 1, box.maxY - box.minY + 1);
  return lineUp;
}

void DestructibleSprite::resetBinaryImage(BinaryImage b) {
  if (binaryImage) SpareBits::Give(std::move(*binaryImage));
  binaryImage = std::move(b);
  tracedAhead_.reset();
  onePiece_ = false;
  // Tidying (or reading the texture again) may have cleared bits whose pixels are still opaque,
  // so the next rebuild applies the bits over the whole picture and traces from scratch.
  changed_ = wholeOf(*binaryImage);
  wholeImageChanged_ = true;
}

void DestructibleSprite::resetTracer(const BinaryImage& solid) {
  SpareBits::Give(tracer_.TakeStorage());
  tracer_.Reset(solid, SpareBits::Take(solid.x, solid.y));
}

void DestructibleSprite::giveBitsToNextGround() {
  if (binaryImage) SpareBits::Give(std::move(*binaryImage));
  binaryImage.reset();
  SpareBits::Give(tracer_.TakeStorage());
}

void DestructibleSprite::traceAhead() {
  if (!binaryImage) return;
  resetTracer(*binaryImage);
  tracedAhead_ = tracer_.Trace();
  // Traced: the next rebuild starts from this trace, walking again only what changes before it.
  wholeImageChanged_ = false;
}

void DestructibleSprite::traceWholeOutline() {
  resetTracer(*binaryImage);
  setCollider(tracer_.Trace());
}

void DestructibleSprite::ApplyDamage(Vec2 point, int radius) {
  if (!binaryImage) {
    Debug::Log("DestructibleSprite.ApplyDamage on \"" + gameObject()->name +
               "\" before its bit image exists; nothing done");
    return;
  }
  const StepTimedWork::Piece timed(runtime().craterWork());
  BinaryImage& bi = *binaryImage;
  const int W = bi.x;
  const int H = bi.y;
  const Transform* t = transform();
  const Vec3 P = t->position();
  const float a = t->eulerAngles().z * (std::numbers::pi_v<float> / 180.0f);
  const Vec3 S = t->localScale();
  // The hit in the sprite's own frame: turned back by the object's rotation, then unscaled.
  const float dx = point.x - P.x;
  const float dy = point.y - P.y;
  const float lx = (dx * pm::Cos(a) + dy * pm::Sin(a)) / S.x;
  const float ly = (dy * pm::Cos(a) - dx * pm::Sin(a)) / S.y;
  const float cx = (xBounds + lx - boxCentre.x) / (2 * xBounds) * static_cast<float>(W);
  const float cy = (yBounds + ly - boxCentre.y) / (2 * yBounds) * static_cast<float>(H);
  // In one piece so far and splitting on: the pieces round the crater are read first, so that
  // afterwards that window alone can tell whether anything came loose.
  windowRead_ = false;
  if (doSplit && onePiece_ && !wholeImageChanged_ && W >= 1 && std::isfinite(cx) && std::isfinite(cy)) {
    auto at = [](double v, int hi) { return static_cast<int>(std::clamp(v, -1.0, double(hi))); };
    const double r = radius;
    piecesIn(bi,
             BitRect{at(std::floor(cx - r) - 3, W), at(std::floor(cy - r) - 3, H), at(std::ceil(cx + r) + 3, W),
                     at(std::ceil(cy + r) + 3, H)},
             windowBefore_);
    windowRead_ = true;
  }
  if (W >= 1) changed_ = joined(changed_, clearDisc(bi, cx, cy, radius));
  updateCollider();
}

void DestructibleSprite::updateCollider() {
  if (!binaryImage || !tex) return;
  BinaryImage& bi = *binaryImage;
  // The picture: only the pixels whose bits may have changed, uploaded as one dirty rectangle.
  ApplyBinaryImageToTexture(*tex, bi, changed_);
  tex->Apply();
  if (doSplit) split(bi);
  // The outline changes only around the changed bits; the trace walks the outline alone.
  Paths paths;
  if (wholeImageChanged_) {
    resetTracer(bi);
    paths = tracer_.Trace();
  } else if (changed_.Empty() && tracedAhead_) {
    paths = std::move(*tracedAhead_);  // nothing changed since it was traced
  } else {
    tracer_.Update(bi, changed_);
    paths = tracer_.Trace();
  }
  tracedAhead_.reset();
  changed_ = BitRect{};
  wholeImageChanged_ = false;
  show(tex);
  setCollider(std::move(paths));
}

void DestructibleSprite::setCollider(Paths paths) {
  PolygonCollider2D* pc = poly.get();
  const int n = static_cast<int>(paths.size());
  if (pc) pc->SetPathCount(n);
  islandCount = n;
  std::vector<Vec2> local;
  for (int p = 0; p < n; ++p) {
    local.clear();
    for (Point& q : paths[static_cast<std::size_t>(p)]) {
      q.x = (q.x + pixelOffset) / pixelsToUnits - xBounds + boxCentre.x;
      q.y = (q.y + pixelOffset) / pixelsToUnits - yBounds + boxCentre.y;
      local.push_back(Vec2{q.x, q.y});
    }
    if (pc) pc->SetPath(p, local);
  }
}

int DestructibleSprite::anchoredIsland(const std::vector<Island>&) const { return -1; }

void DestructibleSprite::lookOfPiece(SpriteRenderer& piece) const {
  if (const SpriteRenderer* mine = renderer()) {
    piece.color = mine->color;
    piece.sortingOrder = mine->sortingOrder;
  }
}

void DestructibleSprite::split(const BinaryImage& b) {
  // In one piece before this crater, and no piece of the window round it came apart: nothing came
  // loose, and the search over the whole image is not needed.
  const bool windowRead = windowRead_;
  windowRead_ = false;
  if (onePiece_ && !wholeImageChanged_ && windowRead) {
    const BitRect need = changed_.Grown(1, b.x, b.y);
    const BitRect& w = windowBefore_.rect;
    if (need.Empty()) return;
    if (w.minX <= need.minX && w.minY <= need.minY && w.maxX >= need.maxX && w.maxY >= need.maxY) {
      piecesIn(b, w, windowAfter_);
      if (noPieceCameApart(windowBefore_, windowAfter_)) return;
    }
  }
  const std::vector<Island> islands = findIslands(b);
  onePiece_ = islands.size() < 2;
  if (onePiece_) return;
  const int anchor = anchoredIsland(islands);
  const Vec3 P = transform()->position();
  const std::uint8_t* src = tex->data();
  const int width = b.x;
  std::vector<int> own;
  BitRect cleared;
  for (std::size_t i = 0; i < islands.size(); ++i) {
    if (static_cast<int>(i) == anchor) continue;
    const Island& island = islands[i];
    // With an island staying, this one leaves this object's bits now (the fill clears it) and
    // its piece takes only its own pixels, not those of the ground around it.
    if (anchor >= 0) {
      own.clear();
      floodFill(*binaryImage, own, island.first);
      cleared = joined(cleared, BitRect{island.minX, island.minY, island.maxX, island.maxY});
    }
    // The piece leaves out the box's last column and row; an island one pixel wide or high would
    // get an empty texture, so it makes no piece.
    const int W = island.maxX - island.minX;
    const int H = island.maxY - island.minY;
    if (W < 1 || H < 1) continue;
    Runtime::BuildScope scope(runtime());
    GameObject* piece = runtime().CreateObject("DestructibleSpritePiece");
    auto* sr = piece->AddComponent<SpriteRenderer>();
    piece->AddComponent<Rigidbody2D>();
    auto* ds = piece->AddComponent<DestructibleSprite>();
    ds->doSplit = true;
    ds->piece_ = true;
    TexturePtr pieceTex = Texture::Create(W, H);
    if (anchor < 0) {
      // Every pixel of the box, transparent ones and other islands' included.
      for (int r = 0; r < H; ++r) {
        const std::size_t from = (static_cast<std::size_t>(island.minY + r) * width + island.minX) * 4;
        std::memcpy(pieceTex->data() + static_cast<std::size_t>(r) * W * 4, src + from,
                    static_cast<std::size_t>(W) * 4);
      }
    } else {
      for (const int p : own) {
        const int c = p % width - island.minX;
        const int r = p / width - island.minY;
        if (c >= W || r >= H) continue;
        std::memcpy(pieceTex->data() + (static_cast<std::size_t>(r) * W + c) * 4,
                    src + static_cast<std::size_t>(p) * 4, 4);
      }
    }
    pieceTex->MarkDirty(0, 0, W, H);
    pieceTex->Apply();
    sr->sprite =
        Sprite::Create(pieceTex, Rect{0, 0, static_cast<float>(W), static_cast<float>(H)}, Vec2{0.5f, 0.5f}, 100);
    lookOfPiece(*sr);
    const int cx = (island.minX + island.maxX) / 2;
    const int cy = (island.minY + island.maxY) / 2;
    piece->transform().SetPosition(
        Vec3{P.x + (pixelOffset + static_cast<float>(cx)) / pixelsToUnits - xBounds + boxCentre.x,
             P.y + (pixelOffset + static_cast<float>(cy)) / pixelsToUnits - yBounds + boxCentre.y, P.z});
    piece->layer = gameObject()->layer;
  }
  if (anchor < 0) {
    // The pieces are this object now. It stays until the end of the frame, but it is no longer
    // drawn and must meet nothing: a solid ground under pieces that lie exactly inside it would
    // throw them out through whatever is below.
    gameObject()->SetActive(false);
    runtime().Destroy(gameObject());
    return;
  }
  onePiece_ = true;
  // What fell away is gone from this object's picture and from the outline traced next, so the
  // ground that stays never holds a piece inside its solid.
  if (!cleared.Empty()) {
    ApplyBinaryImageToTexture(*tex, *binaryImage, cleared);
    tex->Apply();
    changed_ = joined(changed_, cleared);
  }
}

void DestructibleSprite::show(const TexturePtr& t) {
  SpriteRenderer* sr = renderer();
  if (!sr) return;
  const Rect rect = sr->sprite ? sr->sprite->rect()
                               : Rect{0, 0, static_cast<float>(t->width()), static_cast<float>(t->height())};
  // The old sprite (and a diagnostic texture it held) goes with its last reference.
  sr->sprite = Sprite::Create(t, rect, Vec2{0.5f, 0.5f}, 100);
}

void DestructibleSprite::OnFrame() {
  if (!tex) return;
  auto take = [](bool& toggle) {
    const bool on = toggle;
    toggle = false;
    return on;
  };
  if (take(doRefresh)) show(tex);
  if (take(doBI)) {
    resetBinaryImage(BinaryImageFromTex(*tex));
    show(BinaryImage2Texture(*binaryImage));
  }
  if (take(doErosion)) {
    resetBinaryImage(BinaryImageFromTex(*tex));
    show(BinaryImage2Texture(erosion(*binaryImage)));
  }
  if (take(doDilation)) {
    resetBinaryImage(BinaryImageFromTex(*tex));
    show(BinaryImage2Texture(dilation(*binaryImage)));
  }
  for (bool* sub : {&doSub, &doSub2}) {
    if (take(*sub)) {
      resetBinaryImage(tidyBinaryImage(BinaryImageFromTex(*tex)));
      show(BinaryImage2Texture(outline(*binaryImage)));
    }
  }
  if (take(doVert)) {
    resetBinaryImage(tidyBinaryImage(BinaryImageFromTex(*tex)));
    BinaryImage lines = outline(*binaryImage);
    Paths paths = getPaths(lines);
    show(BinaryImage2TextureUsingPaths(lines, paths));
    setCollider(std::move(paths));
  }
  if (take(doVertLong)) {
    Debug::Log("doVertLong has not been made yet :3");
    if (binaryImage) show(BinaryImage2Texture(*binaryImage));
  }
  if (take(doComplete)) {
    resetBinaryImage(tidyBinaryImage(BinaryImageFromTex(*tex)));
    updateCollider();
  }
}

}  // namespace hf
