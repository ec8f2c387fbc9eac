#pragma once
// What the player is told about the stored settings: a fault they would otherwise only find out
// about later, by a best score that is gone or was never kept.
#include <string>

namespace hf {

struct SettingsNotice {
  enum class Kind {
    kReset,      // the stored file was damaged: every stored value reads as absent for now
    kNotStored,  // a change could not be kept: it lasts only as long as the program runs
  };
  Kind kind = Kind::kReset;
  std::string key;  // kNotStored: the key whose new value was not kept
};

}  // namespace hf
