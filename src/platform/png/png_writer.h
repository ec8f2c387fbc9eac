#pragma once
// Writes PNG pictures (libspng), reporting every failure: a full disk or an unwritable path is a
// failed save, never a silent success.
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace hf {

// `rgba`: width x height pixels, 8 bits per channel, rows from the top down.
bool EncodePng(int width, int height, std::span<const std::uint8_t> rgba, std::vector<std::uint8_t>& png,
               std::string& error);
// Encodes and writes the whole file; `error` is one line naming the file and the cause.
bool SavePngFile(const std::filesystem::path& path, int width, int height, std::span<const std::uint8_t> rgba,
                 std::string& error);

}  // namespace hf
