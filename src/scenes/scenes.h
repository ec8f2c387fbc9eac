#pragma once
// Every scene of the game, registered by number (0 menu, 1 battle, 2 results) and the tool
// scenes by name.
namespace hf {
class Runtime;
void RegisterScenes(Runtime& rt);
}  // namespace hf
