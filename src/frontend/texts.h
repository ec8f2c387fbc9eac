#pragma once
// The texts the game shows beside the ones its screens are specified with, in every language the
// game speaks: one table, a row per text, a column per language. A language is known by its code
// ("zh", "en", ...), which is what the settings store and what --lang takes. Chinese is the
// game's own language and the default.
#include <array>
#include <span>
#include <string>
#include <string_view>

namespace hf {

// A language the game speaks: its code and its own name for itself (shown in the menu's list).
struct Language {
  std::string_view code;
  std::string_view name;
};

class Texts {
 public:
  static constexpr std::string_view kDefault = "zh";
  static constexpr size_t kLanguages = 5;

  // The languages in the table's column order, the game's own first.
  static std::span<const Language> Languages();
  // The language of `code`, or null for one the game does not speak.
  static const Language* Find(std::string_view code);

  // The language of this run's texts (its code).
  static std::string_view Current();
  // Makes `code` the language of the texts; a code the game does not speak changes nothing and
  // answers false.
  static bool SetCurrent(std::string_view code);

  // The text filed under `id` in the current language; an id with no entry reads as itself, so a
  // missing text shows up on screen rather than as a blank.
  static std::string Get(std::string_view id);

  // One row of the table (for the checks that every text is written, and drawable, in every
  // language).
  struct Entry {
    std::string_view id;
    std::array<std::string_view, kLanguages> text;  // in Languages() order
  };
  static std::span<const Entry> All();
};

}  // namespace hf
