#include "platform/storage/settings_store.h"

#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <tuple>
#include <utility>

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

// The order of the copies set aside: by their time, then by the number that tells apart several
// within one second (none is the first). False for a name that is not such a copy.
bool DamagedCopyOrder(const std::string& name, std::tuple<std::string, long, std::string>& order) {
  const std::string prefix = kAsidePrefix;
  constexpr std::size_t kStampLength = 16;  // YYYYMMDDTHHMMSSZ
  if (name.rfind(prefix, 0) != 0 || name.size() < prefix.size() + kStampLength) return false;
  std::string stamp = name.substr(prefix.size(), kStampLength);
  const std::string rest = name.substr(prefix.size() + kStampLength);
  long n = 1;
  if (!rest.empty()) {
    if (rest.size() < 2 || rest.size() > 10 || rest[0] != '-' ||
        rest.find_first_not_of("0123456789", 1) != std::string::npos)
      return false;
    n = std::stol(rest.substr(1));
  }
  order = {std::move(stamp), n, name};
  return true;
}

// A static inside the function is built at the first call, so the slot is ready even for callers
// that run during static initialization.
std::unique_ptr<SettingsStore>& ProcessSlot() {
  static std::unique_ptr<SettingsStore> store;
  return store;
}

}  // namespace

SettingsStore::SettingsStore(fs::path folder, SettingsFiles& files, std::vector<SettingsRange> ranges)
    : folder_(std::move(folder)), files_(&files), ranges_(std::move(ranges)) {}

fs::path SettingsStore::filePath() const { return folder_.empty() ? fs::path() : folder_ / kFileName; }

int SettingsStore::GetInt(std::string_view key) {
  EnsureLoaded();
  auto it = values_.find(key);
  return it == values_.end() ? 0 : it->second;
}

bool SettingsStore::HasKey(std::string_view key) {
  EnsureLoaded();
  return values_.find(key) != values_.end() || texts_.find(key) != texts_.end();
}

std::string SettingsStore::GetText(std::string_view key) {
  EnsureLoaded();
  auto it = texts_.find(key);
  return it == texts_.end() ? std::string() : it->second;
}

void SettingsStore::SetText(std::string_view key, std::string_view value) {
  EnsureLoaded();
  if (value.size() > kMaxSettingText) return;
  for (unsigned char c : value)
    if (c < 0x20 || c >= 0x7f) return;
  auto it = texts_.find(key);
  if (it != texts_.end() && it->second == value) return;
  if (auto v = values_.find(key); v != values_.end()) values_.erase(v);  // one value per key
  texts_[std::string(key)] = std::string(value);
  Save(key);
}

void SettingsStore::SetInt(std::string_view key, int value) {
  EnsureLoaded();
  auto it = values_.find(key);
  if (it != values_.end()) {
    if (it->second == value) return;
    it->second = value;
  } else {
    texts_.erase(std::string(key));  // one value per key
    values_.emplace(std::string(key), value);
  }
  Save(key);
}

int SettingsStore::StoredInt(std::string_view key) {
  EnsureLoaded();
  auto it = stored_.find(key);
  return it == stored_.end() ? 0 : it->second;
}

std::optional<SettingsNotice> SettingsStore::TakeNotice() {
  EnsureLoaded();
  return std::exchange(notice_, std::nullopt);
}

void SettingsStore::KeepingFailed(const std::string& why) {
  ReportWriteFailure("settings: " + folder_.string() + " could not be kept in the browser's storage (" + why +
                     "); settings are kept for this visit only");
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

// A fault of the stored settings is the player's business as much as the developer's: it goes to
// the debug log and, once, to stderr (where the page's console shows it in the browser), also
// before any runtime exists (start-up).
void SettingsStore::Report(const std::string& line) {
  bool onStderr = false;
  if (Runtime::HasCurrent()) {
    LogSinks& logs = Runtime::Current().logs();
    onStderr = logs.debugToStderr();
    Debug::Log(line);
  }
  if (!onStderr) std::fprintf(stderr, "hillfire: %s\n", line.c_str());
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
  SettingsText parsed = ParseSettingsText(text, ranges_);
  if (!parsed.ok()) {
    SetAside(parsed.fault);
    return;
  }
  values_ = std::move(parsed.values);
  stored_ = values_;
  texts_ = std::move(parsed.texts);
}

bool SettingsStore::SetAside(const std::string& why) {
  notice_ = SettingsNotice{SettingsNotice::Kind::kReset, {}};
  const fs::path file = filePath();
  const std::string stamp = UtcStamp();
  const std::string base = std::string(kAsidePrefix) + stamp;
  // Several damaged files within one second each get their own name, numbered after every copy of
  // that second still there, so the newest copy always sorts last (older ones may have been removed).
  long n = 0;
  for (const std::string& name : files_->List(folder_))
    if (std::tuple<std::string, long, std::string> order;
        DamagedCopyOrder(name, order) && std::get<0>(order) == stamp)
      n = std::max(n, std::get<1>(order));
  fs::path aside = folder_ / (n == 0 ? base : base + "-" + std::to_string(n + 1));
  while (files_->Exists(aside)) aside = folder_ / (base + "-" + std::to_string(++n + 1));
  std::string err;
  if (!files_->Rename(file, aside, err)) {
    keepOffDisk_ = true;
    Report("settings: " + file.string() + " is damaged (" + why + ") and could not be set aside (" + err +
           "); it is left untouched and settings are kept in memory for this run");
    return false;
  }
  RemoveOldDamagedCopies(aside.filename().string());
  files_->SyncFolder(folder_);
  Report("settings: " + file.string() + " is damaged (" + why + "); set aside as " + aside.string() +
         ", starting with no stored settings");
  return true;
}

void SettingsStore::RemoveOldDamagedCopies(const std::string& newest) {
  std::vector<std::tuple<std::string, long, std::string>> copies;
  for (const std::string& name : files_->List(folder_))
    if (std::tuple<std::string, long, std::string> order; DamagedCopyOrder(name, order)) copies.push_back(order);
  if (copies.size() <= static_cast<std::size_t>(kKeptDamagedCopies)) return;
  std::sort(copies.begin(), copies.end());
  // A copy that cannot be removed (a folder that was where the file should be) just stays.
  // The copy just made stays whatever the clock said before.
  for (std::size_t i = 0; i + kKeptDamagedCopies < copies.size(); ++i)
    if (std::get<2>(copies[i]) != newest) files_->Remove(folder_ / std::get<2>(copies[i]));
}

// A temporary file left behind means a run stopped between writing it and renaming it; the
// settings file itself is still the previous whole one, so the leftover is just removed.
void SettingsStore::RemoveUnfinishedWrites() {
  for (const std::string& name : files_->List(folder_))
    if (name.rfind(kTempPrefix, 0) == 0) files_->Remove(folder_ / name);
}

void SettingsStore::Save(std::string_view key) {
  lastWrittenKey_ = std::string(key);
  if (folder_.empty()) {
    // Kept in memory by choice (tests), or for want of a home folder, which the player hears of.
    if (noFolderFound_) notice_ = SettingsNotice{SettingsNotice::Kind::kNotStored, lastWrittenKey_};
    return;
  }
  if (keepOffDisk_) {
    // The damaged file stays where it is, so nothing new can be kept; the player hears of it.
    notice_ = SettingsNotice{SettingsNotice::Kind::kNotStored, lastWrittenKey_};
    return;
  }
  std::string error;
  if (WriteFile(error)) {
    if (writeFailing_) Report("settings: writing to " + folder_.string() + " again");
    writeFailing_ = false;
    stored_ = values_;
    return;
  }
  writeFailing_ = true;
  ReportWriteFailure("settings: cannot write in " + folder_.string() + " (" + error +
                     "); settings are kept in memory for this run");
}

// Every failed write is a notice (each is a value the player expects to find again); the line is
// reported once a run, since a folder that refuses one write usually refuses them all.
void SettingsStore::ReportWriteFailure(const std::string& line) {
  notice_ = SettingsNotice{SettingsNotice::Kind::kNotStored, lastWrittenKey_};
  if (reportedWriteFailure_) return;
  reportedWriteFailure_ = true;
  Report(line);
}

bool SettingsStore::WriteFile(std::string& error) {
  if (!files_->CreateFolders(folder_, error)) return false;
  nlohmann::json doc = nlohmann::json::object();
  for (const auto& [k, v] : values_) doc[k] = v;
  for (const auto& [k, v] : texts_) doc[k] = v;
  const std::string text = doc.dump(2) + "\n";

  static unsigned counter = 0;
  const fs::path temp =
      folder_ / (std::string(kTempPrefix) + std::to_string(::getpid()) + "-" + std::to_string(++counter));
  if (!files_->WriteNew(temp, text, error)) return false;
  std::string err;
  if (!files_->Rename(temp, filePath(), err)) {
    error = "cannot rename " + temp.string() + " to " + filePath().string() + ": " + err;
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

void SettingsStore::Install(std::unique_ptr<SettingsStore> store) {
  ProcessSlot() = std::move(store);
  // A copy to the browser's storage fails after the write it follows has returned.
  BrowserStorage::OnKeepingFailed([](const std::string& why) { Process().KeepingFailed(why); });
}

void SettingsStore::Configure(fs::path folder, std::vector<SettingsRange> ranges) {
  auto store = std::make_unique<SettingsStore>(std::move(folder), SettingsFiles::Disk(), std::move(ranges));
  if (store->folder_.empty()) {
    Report("settings: no home folder found; settings are kept in memory for this run");
    store->noFolderFound_ = true;
  }
  Install(std::move(store));
}

void SettingsStore::ConfigureInMemory() { Install(std::make_unique<SettingsStore>(fs::path())); }

SettingsStore& SettingsStore::Process() {
  if (!ProcessSlot()) Configure(DefaultFolder());
  return *ProcessSlot();
}

}  // namespace hf
