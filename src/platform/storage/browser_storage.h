#pragma once
// Stored settings in the browser. The page keeps one folder of the program's file system in the
// browser's own storage (IndexedDB): it loads the folder before the program starts, and each call
// of Persist copies the folder's files back, whole, so every key of the settings file survives a
// reload. Outside a browser there is no such folder and Persist does nothing.
#include <filesystem>
#include <functional>
#include <string>

namespace hf {

class BrowserStorage {
 public:
  // Running in a browser, where the settings live in the kept folder.
  static bool present();
  // The kept folder (the page's storage script mounts the same path).
  static std::filesystem::path Folder();
  // Copies the kept folder to the browser's storage. It finishes after the call returns; a failure
  // reaches the handler given to OnKeepingFailed, with the browser's reason (the file itself stays
  // whole in memory for the visit).
  static void Persist();
  static void OnKeepingFailed(std::function<void(const std::string& why)> handler);
};

}  // namespace hf
