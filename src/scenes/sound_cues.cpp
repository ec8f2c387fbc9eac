#include "scenes/sound_cues.h"

#include "art/sound_bank.h"

namespace hf {

std::vector<Sound> GameSoundCues() {
  std::vector<Sound> out;
  for (const std::string& name : SoundBank::CueNames()) {
    Sound s;
    s.name = name;
    s.clip = SoundBank::ByName(name);
    // The clips are made at the pitch they are meant to sound at.
    s.pitch = 1.0f;
    s.volume = 1.0f;
    // The menu's and the battle's tunes repeat until they are stopped.
    s.isLoop = name == "bgm0" || name == "bgm1";
    s.is3D = false;
    out.push_back(std::move(s));
  }
  return out;
}

}  // namespace hf
