#pragma once
// Every sound cue of the game, synthesised in code. Each clip is made once, on first request, and
// the same clip is handed out after that. Generation is deterministic.
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/audio_clip.h"

namespace hf {

class SoundBank {
 public:
  static AudioClipPtr Bgm0();       // "bgm0": the menu's gentle tune, looping seamlessly
  static AudioClipPtr Bgm1();       // "bgm1": a cheerful battle tune that loops seamlessly
  static AudioClipPtr Click1();     // "click1": a short bright tick
  static AudioClipPtr Click2();     // "click2": a rising two-note blip
  static AudioClipPtr Switch();     // "switch": a toggle chirp
  static AudioClipPtr Error();      // "error": a low double buzz
  static AudioClipPtr Buff();       // "buff": a sparkling rising arpeggio
  static AudioClipPtr Plane();      // "plane": a propeller drone passing overhead
  static AudioClipPtr OpenFire1();  // "openfire1": a cannon thump
  static AudioClipPtr Boom1();      // "boom1": a big explosion
  static AudioClipPtr Hit();        // "hit": a shell's impact
  static AudioClipPtr Bubble();     // "bubble": a pop
  static AudioClipPtr Win();        // "win": a short fanfare
  static AudioClipPtr Lose();       // "lose": a falling phrase

  // The clip of a cue by its name; nullptr for a name that is not a cue.
  static AudioClipPtr ByName(std::string_view cue);
  static const std::vector<std::string>& CueNames();
};

}  // namespace hf
