#include "terrain/spare_bits.h"

#include <algorithm>
#include <mutex>
#include <utility>

namespace hf::SpareBits {

namespace {

// A ground holds three at a time (the painted bits, the tidied ones and their outline).
constexpr std::size_t kKept = 4;

struct Store {
  std::mutex lock;
  std::vector<std::vector<std::uint64_t>> kept;
};

Store& TheStore() {
  static Store s;
  return s;
}

}  // namespace

std::vector<std::uint64_t> Take(int width, int height) {
  const std::size_t words = BinaryImage::WordsFor(std::max(width, 0), std::max(height, 0));
  std::vector<std::uint64_t> out;
  {
    Store& s = TheStore();
    std::lock_guard<std::mutex> guard(s.lock);
    auto best = s.kept.end();
    for (auto it = s.kept.begin(); it != s.kept.end(); ++it) {
      const bool fits = it->capacity() >= words, bestFits = best != s.kept.end() && best->capacity() >= words;
      if (best == s.kept.end() || (fits && (!bestFits || it->capacity() < best->capacity())) ||
          (!fits && !bestFits && it->capacity() > best->capacity()))
        best = it;
    }
    if (best != s.kept.end()) {
      out = std::move(*best);
      s.kept.erase(best);
    }
  }
  if (out.capacity() < words) {
    // The old memory goes first, so the two are never held at once; the room to spare (memory
    // reserved and never written is not taken from the system) lets the next ground be larger.
    std::vector<std::uint64_t>().swap(out);
    out.reserve(words + words / 4);
  }
  out.clear();
  return out;
}

void Give(std::vector<std::uint64_t>&& storage) {
  if (storage.capacity() == 0) return;
  Store& s = TheStore();
  std::lock_guard<std::mutex> guard(s.lock);
  s.kept.push_back(std::move(storage));
  if (s.kept.size() > kKept) {
    auto smallest = std::min_element(s.kept.begin(), s.kept.end(),
                                     [](const auto& a, const auto& b) { return a.capacity() < b.capacity(); });
    s.kept.erase(smallest);
  }
}

}  // namespace hf::SpareBits
