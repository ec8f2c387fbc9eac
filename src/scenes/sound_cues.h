#pragma once
// The cue records of the game's sound manager, one per cue, with their clips from the sound bank
// and their playback values. Every scene that holds the manager builds it from this one list.
#include <vector>

#include "frontend/sound.h"

namespace hf {

std::vector<Sound> GameSoundCues();

}  // namespace hf
