#include "app/app.h"

namespace hf {
int RunApp(int, char**) { return 0; }
}  // namespace hf
