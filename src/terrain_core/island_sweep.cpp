#include "terrain_core/island_sweep.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <vector>

namespace hf {

namespace {

// `b` turned a quarter: row c of the result is column c of `b`, so a column's runs are read as a
// row's, a word at a time.
BinaryImage ColumnsAsRows(const BinaryImage& b) {
  BinaryImage t(b.y, b.x);
  for (int r = 0; r < b.y; ++r) {
    const std::uint64_t* row = b.Row(r);
    for (int w = 0; w < b.WordsPerRow(); ++w)
      for (std::uint64_t bits = row[w]; bits; bits &= bits - 1) t.Set(r, w * 64 + std::countr_zero(bits), true);
  }
  return t;
}

// A run of set pixels in one column, rows `from` to `to`, and the piece it belongs to.
struct ColumnRun {
  int from = 0;
  int to = 0;
  int piece = -1;
};

// A piece of an island found so far. Pieces that meet are joined under the one seen first, which
// keeps the island's box, size and first pixel.
struct Piece {
  long long order = 0;  // when it was first seen: the islands' order is that of their first pieces
  int parent = 0;
  int firstRow = 0;  // the lowest row of its first column
  int seen = -1;     // the last column that has a run of it
  bool finished = false;
  int minX = 0, minY = 0, maxX = 0, maxY = 0;
  long long count = 0;
};

class Sweep {
 public:
  Sweep(const BinaryImage& b, long long limit, const std::function<void(const Island&)>& each)
      : width_(b.x), limit_(std::max(0LL, limit)), each_(each) {}

  // One column's runs, joined to those of the column before; `c` past the last column ends the sweep.
  void Column(int c, const BinaryImage& columns) {
    now_.clear();
    if (c < columns.y) {
      const std::uint64_t* row = columns.Row(c);
      for (int r = detail::nextColumn(columns, row, 0, true); r < columns.x;) {
        const int end = detail::nextColumn(columns, row, r, false);
        now_.push_back({r, end - 1, -1});
        r = end < columns.x ? detail::nextColumn(columns, row, end, true) : columns.x;
      }
    }
    std::size_t k = 0;
    for (ColumnRun& run : now_) {
      while (k < before_.size() && before_[k].to < run.from) ++k;
      int mine = -1;
      for (std::size_t m = k; m < before_.size() && before_[m].from <= run.to; ++m) {
        const int other = Root(before_[m].piece);
        mine = mine < 0 ? other : Join(mine, other);
      }
      if (mine < 0) mine = Make(c, run);
      Piece& p = pieces_[mine];
      p.count += run.to - run.from + 1;
      p.minY = std::min(p.minY, run.from);
      p.maxY = std::max(p.maxY, run.to);
      p.maxX = c;
      run.piece = mine;
    }
    for (ColumnRun& run : now_) {
      run.piece = Root(run.piece);
      pieces_[run.piece].seen = c;
    }
    // An island with no run in this column is whole.
    for (const ColumnRun& run : before_) {
      Piece& p = pieces_[Root(run.piece)];
      if (p.seen != c && !p.finished) {
        p.finished = true;
        Finish(p);
      }
    }
    // Only this column's islands go on; every other piece's place is free again.
    long long firstOpen = next_;
    kept_.clear();
    for (int id : inUse_) {
      if (pieces_[id].parent == id && pieces_[id].seen == c && !pieces_[id].finished) {
        kept_.push_back(id);
        firstOpen = std::min(firstOpen, pieces_[id].order);
      } else {
        spare_.push_back(id);
      }
    }
    inUse_.swap(kept_);
    // Every island that starts before the first one still open is whole: those are handed out.
    while (!waiting_.empty() && waiting_.front().order < firstOpen) {
      std::pop_heap(waiting_.begin(), waiting_.end(), Later);
      if (handedOut_ < limit_) {
        each_(waiting_.back().island);
        ++handedOut_;
      }
      waiting_.pop_back();
    }
    before_.swap(now_);
  }

  long long total() const { return total_; }

 private:
  int Root(int i) {
    while (pieces_[i].parent != i) {
      pieces_[i].parent = pieces_[pieces_[i].parent].parent;
      i = pieces_[i].parent;
    }
    return i;
  }

  int Join(int a, int z) {
    if (a == z) return a;
    if (pieces_[z].order < pieces_[a].order) std::swap(a, z);
    Piece& keep = pieces_[a];
    const Piece& gone = pieces_[z];
    keep.minX = std::min(keep.minX, gone.minX);
    keep.minY = std::min(keep.minY, gone.minY);
    keep.maxX = std::max(keep.maxX, gone.maxX);
    keep.maxY = std::max(keep.maxY, gone.maxY);
    keep.count += gone.count;
    pieces_[z].parent = a;
    return a;
  }

  int Make(int c, const ColumnRun& run) {
    int id = 0;
    if (spare_.empty()) {
      id = static_cast<int>(pieces_.size());
      pieces_.emplace_back();
    } else {
      id = spare_.back();
      spare_.pop_back();
    }
    pieces_[id] = Piece{next_++, id, run.from, -1, false, c, run.from, c, run.to, 0};
    inUse_.push_back(id);
    return id;
  }

  // A whole island waits for those that start before it, the earliest first (a heap).
  void Finish(const Piece& p) {
    ++total_;
    const long long room = limit_ - handedOut_;
    if (room <= 0) return;
    waiting_.push_back({p.order, Island{p.minX + p.firstRow * width_, p.minX, p.minY, p.maxX, p.maxY, p.count}});
    std::push_heap(waiting_.begin(), waiting_.end(), Later);
    // Of those waiting, only the earliest `room` can still be listed: past twice that, the rest go.
    if (static_cast<long long>(waiting_.size()) > 2 * room) {
      std::sort(waiting_.begin(), waiting_.end(),
                [](const Waiting& a, const Waiting& z) { return a.order < z.order; });
      waiting_.resize(static_cast<std::size_t>(room));
      std::make_heap(waiting_.begin(), waiting_.end(), Later);
    }
  }

  struct Waiting {
    long long order;
    Island island;
  };
  static bool Later(const Waiting& a, const Waiting& z) { return a.order > z.order; }

  int width_;
  long long limit_;
  const std::function<void(const Island&)>& each_;
  std::vector<Piece> pieces_;
  std::vector<int> inUse_, kept_, spare_;
  std::vector<ColumnRun> before_, now_;
  std::vector<Waiting> waiting_;
  long long next_ = 0, total_ = 0, handedOut_ = 0;
};

}  // namespace

long long forEachIsland(const BinaryImage& b, long long limit, const std::function<void(const Island&)>& each) {
  const BinaryImage columns = ColumnsAsRows(b);
  Sweep sweep(b, limit, each);
  for (int c = 0; c <= b.x; ++c) sweep.Column(c, columns);
  return sweep.total();
}

}  // namespace hf
