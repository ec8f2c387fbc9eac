#pragma once
// The game in a test: a headless runtime set up as the program sets up its own (silent sound,
// injected input only, the interface, a 1280 x 720 screen, the event log kept for reading, every
// scene registered), and the program's own run in this process.
#include <string>
#include <vector>

#include "app/app.h"
#include "platform/audio/audio_system.h"
#include "platform/core/runtime.h"
#include "platform/core/screen.h"
#include "platform/input/input_system.h"
#include "platform/ui/ui_system.h"
#include "scenes/scenes.h"
#include "support/read_file.h"

namespace hf::test {

inline void PrepareHeadlessGame(Runtime& rt) {
  AudioSystem::SetSilent(true);
  rt.Service<InputSystem>().SetPollSdl(false);
  rt.Service<UiSystem>();
  rt.Service<AudioSystem>();
  Screen::SetSize(1280, 720);
  rt.logs().SetCapture(true);
  RegisterScenes(rt);
}

// The program's main with these arguments (the first is the program's name).
inline int RunAppWith(std::vector<std::string> args) {
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  return RunApp(static_cast<int>(argv.size()), argv.data());
}

}  // namespace hf::test
