#pragma once

// The terrain sandbox: a hilly destructible ground that splits, a launcher that fires a projectile
// at every click or tap, "Level" triggers that catch strays, and keys for the diagnostic views
// (see sandbox_keys.h).

namespace hf {

class Runtime;

void BuildSandboxScene(Runtime& rt);

}  // namespace hf
