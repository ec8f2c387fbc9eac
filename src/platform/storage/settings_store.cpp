/*
 * Keeps integer settings in a map that is filled from the file at first use and written back whole
 * after each change. The public calls that look at values go through EnsureLoaded, which runs Load
 * at most once per store; Load ends with parsed values or with the bad file handed to SetAside.
 * SetInt passes through Save to WriteFile. Two flags steer the disk side: keepOffDisk_ blocks
 * writes for the store's lifetime, while writeFailing_ follows the latest write and clears on
 * success. The process-wide store sits in one slot, filled by Configure, ConfigureInMemory or the
 * first Process call.
 */
#include "platform/storage/settings_store.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>

#include <nlohmann/json.hpp>

#include "platform/core/log.h"
#include "platform/core/runtime.h"
#include "platform/storage/browser_storage.h"
#include "platform/storage/settings_parser.h"

namespace hf {

namespace fs = std::filesystem;

namespace {

constexpr const char* kTempPrefix = "settings.json.tmp-";
constexpr const char* kAsidePrefix = "settings.json.damaged-";

std::string UtcStamp() {
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  gmtime_r(&now, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y%m%dT%H%M%SZ", &tm);
  return buf;
}

// A static inside the function is built at the first call, so the slot is ready even for callers
// that run during static initialization.
std::unique_ptr<SettingsStore>& ProcessSlot() {
  static std::unique_ptr<SettingsStore> store;
  return store;
}

}  // namespace

SettingsStore::SettingsStore(fs::path folder, SettingsFiles& files) : folder_(std::move(folder)), files_(&files) {}

fs::path SettingsStore::filePath() const { return folder_.empty() ? fs::path() : folder_ / kFileName; }

int SettingsStore::GetInt(std::string_view key) {
  EnsureLoaded();
  auto it = values_.find(key);
  return it == values_.end() ? 0 : it->second;
}

bool SettingsStore::HasKey(std::string_view key) {
  EnsureLoaded();
  return values_.find(key) != values_.end();
}

// Setting an absent key to 0 still adds and saves it: GetInt answers 0 before and after, but
// HasKey turns true.
void SettingsStore::SetInt(std::string_view key, int value) {
  EnsureLoaded();
  auto it = values_.find(key);
  if (it != values_.end()) {
    if (it->second == value) return;
    it->second = value;
  } else {
    values_.emplace(std::string(key), value);
  }
  Save();
}

// Loads first, because keepOffDisk_ is only decided while loading.
bool SettingsStore::persistent() {
  EnsureLoaded();
  return !folder_.empty() && !keepOffDisk_ && !writeFailing_;
}

void SettingsStore::EnsureLoaded() {
  if (loaded_) return;
  // Set before Load, so a load that ends in a fault is not tried again on the next call.
  loaded_ = true;
  if (!folder_.empty()) Load();
}

void SettingsStore::Report(const std::string& line) {
  // The store may be used before any runtime exists (start-up); such lines must not vanish.
  if (Runtime::HasCurrent()) {
    Debug::Log(line);
  } else {
    std::fprintf(stderr, "%s\n", line.c_str());
  }
}

void SettingsStore::Load() {
  RemoveUnfinishedWrites();
  const fs::path file = filePath();
  std::string error;
  switch (files_->Examine(file, error)) {
    case SettingsFiles::Kind::kMissing:
      return;  // first run
    case SettingsFiles::Kind::kUnknown:
      // Something is there but cannot even be looked at; setting it aside is all we may do.
      SetAside("cannot be examined: " + error);
      return;
    case SettingsFiles::Kind::kOther:
      SetAside("not a regular file");
      return;
    case SettingsFiles::Kind::kRegular:
      break;
  }
  std::string text;
  switch (files_->ReadAll(file, kMaxFileBytes, text, error)) {
    case SettingsFiles::Read::kFailed:
      SetAside("cannot be read: " + error);
      return;
    case SettingsFiles::Read::kTooLarge:
      SetAside("larger than " + std::to_string(kMaxFileBytes) + " bytes");
      return;
    case SettingsFiles::Read::kOk:
      break;
  }
  SettingsText parsed = ParseSettingsText(text);
  if (!parsed.ok()) {
    SetAside(parsed.fault);
    return;
  }
  // The only place Load fills values_; every earlier return leaves the store empty.
  values_ = std::move(parsed.values);
}

bool SettingsStore::SetAside(const std::string& why) {
  const fs::path file = filePath();
  const std::string base = std::string(kAsidePrefix) + UtcStamp();
  fs::path aside = folder_ / base;
  // Several damaged files within one second each get their own name.
  for (int n = 2; files_->Exists(aside); ++n) aside = folder_ / (base + "-" + std::to_string(n));
  std::string err;
  if (!files_->Rename(file, aside, err)) {
    // Makes Save return early from now on; otherwise the next change would rename a new file over
    // the damaged one.
    keepOffDisk_ = true;
    Report("settings: " + file.string() + " is damaged (" + why + ") and could not be set aside (" + err +
           "); it is left untouched and settings are kept in memory for this run");
    return false;
  }
  files_->SyncFolder(folder_);
  Report("settings: " + file.string() + " is damaged (" + why + "); set aside as " + aside.string() +
         ", starting with no stored settings");
  return true;
}

// A temporary file left behind means a run stopped between writing it and renaming it; the
// settings file itself is still the previous whole one, so the leftover is just removed.
void SettingsStore::RemoveUnfinishedWrites() {
  for (const std::string& name : files_->List(folder_))
    if (name.rfind(kTempPrefix, 0) == 0) files_->Remove(folder_ / name);
}

// Each write carries the whole map, so the first one to succeed after a failure also stores the
// changes that missed the disk. The failure line appears once per store, while the "again" line
// appears at each recovery.
void SettingsStore::Save() {
  if (folder_.empty() || keepOffDisk_) return;
  std::string error;
  if (WriteFile(error)) {
    if (writeFailing_) Report("settings: writing to " + folder_.string() + " again");
    writeFailing_ = false;
    return;
  }
  writeFailing_ = true;
  if (!reportedWriteFailure_) {
    reportedWriteFailure_ = true;
    Report("settings: cannot write in " + folder_.string() + " (" + error +
           "); settings are kept in memory for this run");
  }
}

bool SettingsStore::WriteFile(std::string& error) {
  if (!files_->CreateFolders(folder_, error)) return false;
  nlohmann::json doc = nlohmann::json::object();
  for (const auto& [k, v] : values_) doc[k] = v;
  const std::string text = doc.dump(2) + "\n";

  static unsigned counter = 0;
  // WriteNew needs a name that does not exist yet: the process id separates running programs, and
  // the counter, shared by all stores, separates writes within one. The prefix lets
  // RemoveUnfinishedWrites find leftovers.
  const fs::path temp =
      folder_ / (std::string(kTempPrefix) + std::to_string(::getpid()) + "-" + std::to_string(++counter));
  if (!files_->WriteNew(temp, text, error)) return false;
  std::string err;
  if (!files_->Rename(temp, filePath(), err)) {
    error = "cannot rename " + temp.string() + " to " + filePath().string() + ": " + err;
    // Leftovers are otherwise swept only at load, so without this each failed rename would leave
    // another file in the folder.
    files_->Remove(temp);
    return false;
  }
  files_->SyncFolder(folder_);
  return true;
}

fs::path SettingsStore::DefaultFolder() {
  if (BrowserStorage::present()) return BrowserStorage::Folder();
  // An unset, empty or relative value falls through to the home folder; a relative one would make
  // the location depend on the working directory.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg && fs::path(xdg).is_absolute())
    return fs::path(xdg) / "hillfire";
  const char* home = std::getenv("HOME");
  if (!home || !*home) {
    // Without a usable HOME, the user database supplies the folder. pw_dir points into storage
    // owned by the C library, so it is copied into a path before any further lookup.
    if (const passwd* pw = ::getpwuid(::getuid())) home = pw->pw_dir;
  }
  if (!home || !*home) return {};
  return fs::path(home) / ".local" / "share" / "hillfire";
}

// The old store is destroyed here, so a reference taken earlier from Process() must not be used
// afterwards.
void SettingsStore::Configure(fs::path folder) {
  ProcessSlot() = std::make_unique<SettingsStore>(std::move(folder));
}

void SettingsStore::ConfigureInMemory() { ProcessSlot() = std::make_unique<SettingsStore>(fs::path()); }

SettingsStore& SettingsStore::Process() {
  auto& slot = ProcessSlot();
  if (!slot) {
    fs::path folder = DefaultFolder();
    if (folder.empty()) Report("settings: no home folder found; settings are kept in memory for this run");
    slot = std::make_unique<SettingsStore>(std::move(folder));
  }
  return *slot;
}

}  // namespace hf
