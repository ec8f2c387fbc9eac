#include "platform/physics/chain_pieces.h"

#include <bit>

namespace hf::chains {

namespace {

std::uint64_t Mix(std::uint64_t h) {
  h ^= h >> 33;
  h *= 0xff51afd7ed558ccdULL;
  h ^= h >> 33;
  h *= 0xc4ceb9fe1a85ec53ULL;
  h ^= h >> 33;
  return h;
}

std::uint64_t Bits(Vec2 p) {
  return (std::uint64_t{std::bit_cast<std::uint32_t>(p.x)} << 32) | std::bit_cast<std::uint32_t>(p.y);
}

// About one vertex in eight is a natural cut.
bool IsCut(Vec2 p) { return (Mix(Bits(p)) & 7u) == 0; }

void Finish(Piece& p) {
  std::uint64_t h = Mix(0x9e3779b97f4a7c15ULL ^ (p.loop ? 1u : 0u) ^ (p.bounds ? 2u : 0u));
  h = Mix(h ^ Bits(p.ghost0));
  h = Mix(h ^ Bits(p.ghost1));
  for (Vec2 q : p.v) h = Mix(h ^ Bits(q));
  p.hash = h;
  p.box = paths::Bounds(p.v);
}

}  // namespace

void Cuts(std::span<const Vec2> pts, bool closed, std::vector<Cut>& out) {
  const int n = static_cast<int>(pts.size());
  if (n < 2) return;
  auto wrap = [n](int i) { return ((i % n) + n) % n; };
  auto at = [&](int i) { return pts[static_cast<std::size_t>(wrap(i))]; };
  // Edges to cover: n for a closed path (the last joins the first), n - 1 for an open one.
  const int edges = closed ? n : n - 1;
  if (closed && edges <= kMaxEdges) {
    out.push_back({0, n, {}, {}, true, true});
    return;
  }
  // A closed path starts at its first natural cut, so that where the tracer began it does not matter.
  int start = 0;
  if (closed) {
    for (int i = 0; i < n; ++i)
      if (IsCut(pts[static_cast<std::size_t>(i)])) {
        start = i;
        break;
      }
  }
  int done = 0;
  while (done < edges) {
    const int rest = edges - done;
    int k = rest;
    if (rest > kMaxEdges) {
      k = kMaxEdges;
      for (int j = kMinEdges; j < kMaxEdges; ++j)
        if (IsCut(at(start + done + j))) {
          k = j;
          break;
        }
    }
    Cut c;
    c.first = wrap(start + done);
    c.count = k + 1;
    c.bounds = closed;
    if (closed) {
      c.ghost0 = at(start + done - 1);
      c.ghost1 = at(start + done + k + 1);
    } else {
      // The open ends run straight on, so the end edges behave as plain edges.
      c.ghost0 = done == 0 ? at(0) * 2.0f - at(1) : at(done - 1);
      c.ghost1 = done + k == edges ? at(done + k) * 2.0f - at(done + k - 1) : at(done + k + 1);
    }
    out.push_back(c);
    done += k;
  }
}

bool Holds(const Piece& p, std::span<const Vec2> pts, const Cut& c) {
  if (p.loop != c.loop || p.bounds != c.bounds || static_cast<int>(p.v.size()) != c.count ||
      Bits(p.ghost0) != Bits(c.ghost0) || Bits(p.ghost1) != Bits(c.ghost1))
    return false;
  const std::size_t n = pts.size();
  std::size_t i = static_cast<std::size_t>(c.first);
  for (Vec2 q : p.v) {
    if (Bits(q) != Bits(pts[i])) return false;
    if (++i == n) i = 0;
  }
  return true;
}

Piece Make(std::span<const Vec2> pts, const Cut& c) {
  Piece p;
  p.v.reserve(static_cast<std::size_t>(c.count));
  const std::size_t n = pts.size();
  std::size_t i = static_cast<std::size_t>(c.first);
  for (int j = 0; j < c.count; ++j) {
    p.v.push_back(pts[i]);
    if (++i == n) i = 0;
  }
  p.ghost0 = c.ghost0;
  p.ghost1 = c.ghost1;
  p.loop = c.loop;
  p.bounds = c.bounds;
  Finish(p);
  return p;
}

void Split(std::span<const Vec2> pts, bool closed, std::vector<Piece>& out) {
  std::vector<Cut> cuts;
  Cuts(pts, closed, cuts);
  for (const Cut& c : cuts) out.push_back(Make(pts, c));
}

}  // namespace hf::chains
