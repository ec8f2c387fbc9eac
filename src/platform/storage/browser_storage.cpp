/*
 * Chooses at compile time between a browser build, which has a kept folder to copy out, and other
 * builds, where the same calls give an empty path and do nothing.
 */
#include "platform/storage/browser_storage.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace hf {

#ifdef __EMSCRIPTEN__

bool BrowserStorage::present() { return true; }

// Mounted by src/platform/web/storage.js.
std::filesystem::path BrowserStorage::Folder() { return "/persistent/hillfire"; }

void BrowserStorage::Persist() {
  // Passing false to syncfs saves from memory to storage; true would load instead.
  EM_ASM({
    FS.syncfs(
        false, function(err) {
          if (err) console.warn("hillfire: the settings could not be kept in the browser's storage: " + err);
        });
  });
}

#else

bool BrowserStorage::present() { return false; }
std::filesystem::path BrowserStorage::Folder() { return {}; }
void BrowserStorage::Persist() {}

#endif

}  // namespace hf
