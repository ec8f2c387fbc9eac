#include "platform/storage/browser_storage.h"

#include <utility>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace hf {

namespace {
std::function<void(const std::string&)> g_keepingFailed;
}  // namespace

void BrowserStorage::OnKeepingFailed(std::function<void(const std::string& why)> handler) {
  g_keepingFailed = std::move(handler);
}

#ifdef __EMSCRIPTEN__

// Called by the page when a copy to its storage has failed.
extern "C" EMSCRIPTEN_KEEPALIVE void hf_storage_keeping_failed(const char* why) {
  if (g_keepingFailed) g_keepingFailed(why ? why : "");
}

bool BrowserStorage::present() { return true; }

// Mounted by src/platform/web/storage.js.
std::filesystem::path BrowserStorage::Folder() { return "/persistent/hillfire"; }

// The browser's storage can refuse at once (an exception) or later (the callback's error); both
// come back to the game the same way.
void BrowserStorage::Persist() {
  EM_ASM({
    function failed(err) { Module.ccall("hf_storage_keeping_failed", null, ["string"], [String(err)]); }
    try {
      FS.syncfs(
          false, function(err) {
            if (err) failed(err);
          });
    } catch (e) {
      failed(e);
    }
  });
}

#else

bool BrowserStorage::present() { return false; }
std::filesystem::path BrowserStorage::Folder() { return {}; }
void BrowserStorage::Persist() {}

#endif

}  // namespace hf
