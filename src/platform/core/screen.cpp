/*
 * Keeps one process-wide pixel size, 1280 by 720 at first; SetSize ignores non-positive dimensions
 * separately.
 */
#include "platform/core/screen.h"

namespace hf {

namespace {
int g_width = 1280;
int g_height = 720;
}  // namespace

int Screen::width() { return g_width; }
int Screen::height() { return g_height; }
void Screen::SetSize(int w, int h) {
  if (w > 0) g_width = w;
  if (h > 0) g_height = h;
}

}  // namespace hf
