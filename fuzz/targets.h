#pragma once
// The fuzz targets: one function for each input that comes from outside the program. The fuzzer
// (entry.cpp, built with clang's libFuzzer) calls one of them with generated inputs; the ordinary
// test suite calls them with every seed and every input that ever crashed or hung.
#include <cstddef>
#include <cstdint>

namespace hf::fuzz {

// A PNG file as hillfire-terrain reads it: decoded, turned into bits, tidied, carved and traced.
// An input that does not start like a PNG file draws a picture instead, which goes through the
// PNG writer and reader first. The input's last bytes also choose the craters, so a mutation can
// move them.
int TerrainPng(const std::uint8_t* data, std::size_t size);

// A settings file's text, as the store reads it at start-up; short texts are also read by the JSON
// library's own parser, which must agree on what a good file holds.
int SettingsFile(const std::uint8_t* data, std::size_t size);

// A battle's replay file, as --replay and the menu's resume read it; what it reads is written again
// and must read back the same.
int ReplayFile(const std::uint8_t* data, std::size_t size);

}  // namespace hf::fuzz
