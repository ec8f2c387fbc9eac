#pragma once
// The texts the game shows beside the ones its screens are specified with, in each language the
// game speaks. Chinese is the game's own language and the default.
#include <string>
#include <string_view>

namespace hf {

enum class Language { Chinese, English };

class Texts {
 public:
  // The language of this run's texts.
  static Language Current();
  static void SetCurrent(Language l);

  // The text filed under `id` in the current language; an id with no entry reads as itself, so a
  // missing text shows up on screen rather than as a blank.
  static std::string Get(std::string_view id);
};

}  // namespace hf
