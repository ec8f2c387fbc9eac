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

void Split(std::span<const Vec2> pts, bool closed, std::vector<Piece>& out) {
  const int n = static_cast<int>(pts.size());
  if (n < 2) return;
  auto at = [&](int i) { return pts[static_cast<std::size_t>(((i % n) + n) % n)]; };
  // Edges to cover: n for a closed path (the last joins the first), n - 1 for an open one.
  const int edges = closed ? n : n - 1;
  if (closed && edges <= kMaxEdges) {
    Piece p;
    p.v.assign(pts.begin(), pts.end());
    p.loop = true;
    p.bounds = true;
    Finish(p);
    out.push_back(std::move(p));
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
    Piece p;
    p.v.reserve(static_cast<std::size_t>(k) + 1);
    for (int j = 0; j <= k; ++j) p.v.push_back(at(start + done + j));
    p.bounds = closed;
    if (closed) {
      p.ghost0 = at(start + done - 1);
      p.ghost1 = at(start + done + k + 1);
    } else {
      // The open ends run straight on, so the end edges behave as plain edges.
      p.ghost0 = done == 0 ? p.v[0] * 2.0f - p.v[1] : at(done - 1);
      p.ghost1 = done + k == edges ? p.v[p.v.size() - 1] * 2.0f - p.v[p.v.size() - 2] : at(done + k + 1);
    }
    Finish(p);
    out.push_back(std::move(p));
    done += k;
  }
}

}  // namespace hf::chains
