#pragma once
// Memory for the bit images of a ground, kept from one battle to the next. A spline-shaped
// ground's bit images are about half a megabyte each and a little different in size every battle
// (new hills); made fresh each time, they leave holes in the heap that the next ground's do not
// quite fit, and the run's peak memory creeps up battle by battle. Storage given back when a
// ground goes is taken over by the next one, with room for a slightly larger ground.
#include <cstdint>
#include <vector>

#include "terrain_core/binary_image.h"

namespace hf::SpareBits {

// Storage for an image of width x height: the smallest kept one that holds it, otherwise the
// largest, grown with room to spare. Never empty-handed: a fresh one when none is kept.
std::vector<std::uint64_t> Take(int width, int height);
// An image of width x height, all bits clear, in storage from Take.
inline BinaryImage TakeImage(int width, int height) { return BinaryImage(width, height, Take(width, height)); }
// Keeps `storage` for a later Take (a few at most; the smallest go first).
void Give(std::vector<std::uint64_t>&& storage);
inline void Give(BinaryImage&& image) { Give(image.TakeStorage()); }

}  // namespace hf::SpareBits
