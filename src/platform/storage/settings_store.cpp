#include "platform/storage/settings_store.h"

#include <fcntl.h>
#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <iterator>
#include <limits>
#include <memory>

#include <nlohmann/json.hpp>

#include "platform/core/log.h"
#include "platform/core/runtime.h"
#include "platform/storage/browser_storage.h"

namespace hf {

namespace fs = std::filesystem;

namespace {

constexpr const char* kTempPrefix = "settings.json.tmp-";
constexpr const char* kAsidePrefix = "settings.json.damaged-";

std::string ErrnoText() { return std::strerror(errno); }

bool IsInt32(const nlohmann::json& v) {
  if (v.is_number_unsigned())
    return v.get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<int>::max());
  if (v.is_number_integer()) {
    const std::int64_t n = v.get<std::int64_t>();
    return n >= std::numeric_limits<int>::min() && n <= std::numeric_limits<int>::max();
  }
  return false;  // floats (even 3.0), strings, booleans, null, arrays, objects
}

std::string UtcStamp() {
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  gmtime_r(&now, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y%m%dT%H%M%SZ", &tm);
  return buf;
}

// Makes a finished rename durable: the folder's entry list is what the rename changed. In the
// browser, durable means copied to the browser's storage.
void SyncFolder(const fs::path& folder) {
  int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd >= 0) {
    ::fsync(fd);
    ::close(fd);
  }
  BrowserStorage::Persist();
}

bool WriteAll(int fd, const std::string& data) {
  const char* p = data.data();
  size_t left = data.size();
  while (left > 0) {
    ssize_t n = ::write(fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    p += n;
    left -= static_cast<size_t>(n);
  }
  return true;
}

std::unique_ptr<SettingsStore>& ProcessSlot() {
  static std::unique_ptr<SettingsStore> store;
  return store;
}

}  // namespace

SettingsStore::SettingsStore(fs::path folder) : folder_(std::move(folder)) {}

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

bool SettingsStore::persistent() {
  EnsureLoaded();
  return !folder_.empty() && !keepOffDisk_ && !writeFailing_;
}

void SettingsStore::EnsureLoaded() {
  if (loaded_) return;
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
  std::error_code ec;
  const fs::file_status st = fs::status(file, ec);
  if (!fs::exists(st)) {
    if (ec && ec != std::errc::no_such_file_or_directory && ec != std::errc::not_a_directory) {
      // Something is there but cannot even be looked at; setting it aside is all we may do.
      SetAside("cannot be examined: " + ec.message());
    }
    return;  // first run
  }
  if (!fs::is_regular_file(st)) {
    SetAside("not a regular file");
    return;
  }

  std::ifstream in(file, std::ios::binary);
  if (!in) {
    SetAside("cannot be read: " + ErrnoText());
    return;
  }
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) {
    SetAside("cannot be read: " + ErrnoText());
    return;
  }
  in.close();

  if (text.find_first_not_of(" \t\r\n") == std::string::npos) {
    SetAside("empty");
    return;
  }
  nlohmann::json doc;
  try {
    doc = nlohmann::json::parse(text);
  } catch (const nlohmann::json::parse_error& e) {
    std::string what = e.what();  // "[json.exception.parse_error.101] parse error at ..."
    if (auto end = what.find("] "); what.rfind("[json.", 0) == 0 && end != std::string::npos) what.erase(0, end + 2);
    SetAside("not valid JSON: " + what);
    return;
  }
  if (!doc.is_object()) {
    SetAside("not a JSON object");
    return;
  }
  std::map<std::string, int, std::less<>> values;
  for (auto& [key, v] : doc.items()) {
    if (!IsInt32(v)) {
      SetAside("the value of \"" + key + "\" is not a 32-bit integer: " +
               v.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
      return;
    }
    values.emplace(key, v.get<int>());
  }
  values_ = std::move(values);
}

bool SettingsStore::SetAside(const std::string& why) {
  const fs::path file = filePath();
  const std::string base = std::string(kAsidePrefix) + UtcStamp();
  fs::path aside = folder_ / base;
  std::error_code ec;
  // Several damaged files within one second each get their own name.
  for (int n = 2; fs::exists(fs::symlink_status(aside, ec)); ++n) aside = folder_ / (base + "-" + std::to_string(n));
  if (::rename(file.c_str(), aside.c_str()) != 0) {
    const std::string err = ErrnoText();
    keepOffDisk_ = true;
    Report("settings: " + file.string() + " is damaged (" + why + ") and could not be set aside (" + err +
           "); it is left untouched and settings are kept in memory for this run");
    return false;
  }
  SyncFolder(folder_);
  Report("settings: " + file.string() + " is damaged (" + why + "); set aside as " + aside.string() +
         ", starting with no stored settings");
  return true;
}

// A temporary file left behind means a run stopped between writing it and renaming it; the
// settings file itself is still the previous whole one, so the leftover is just removed.
void SettingsStore::RemoveUnfinishedWrites() {
  std::error_code ec;
  fs::directory_iterator it(folder_, ec);
  if (ec) return;
  for (; it != fs::directory_iterator(); it.increment(ec)) {
    if (ec) return;
    const std::string name = it->path().filename().string();
    if (name.rfind(kTempPrefix, 0) == 0) {
      std::error_code rm;
      fs::remove(it->path(), rm);
    }
  }
}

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
  std::error_code ec;
  fs::create_directories(folder_, ec);
  if (ec) {
    error = "cannot create the folder: " + ec.message();
    return false;
  }
  nlohmann::json doc = nlohmann::json::object();
  for (const auto& [k, v] : values_) doc[k] = v;
  const std::string text = doc.dump(2) + "\n";

  static unsigned counter = 0;
  const fs::path temp =
      folder_ / (std::string(kTempPrefix) + std::to_string(::getpid()) + "-" + std::to_string(++counter));
  int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) {
    error = "cannot create " + temp.string() + ": " + ErrnoText();
    return false;
  }
  bool ok = WriteAll(fd, text);
  if (!ok) error = "cannot write " + temp.string() + ": " + ErrnoText();
  if (ok && ::fsync(fd) != 0) {
    ok = false;
    error = "cannot sync " + temp.string() + ": " + ErrnoText();
  }
  if (::close(fd) != 0 && ok) {
    ok = false;
    error = "cannot close " + temp.string() + ": " + ErrnoText();
  }
  if (ok && ::rename(temp.c_str(), filePath().c_str()) != 0) {
    ok = false;
    error = "cannot rename " + temp.string() + " to " + filePath().string() + ": " + ErrnoText();
  }
  if (!ok) {
    ::unlink(temp.c_str());
    return false;
  }
  SyncFolder(folder_);
  return true;
}

fs::path SettingsStore::DefaultFolder() {
  if (BrowserStorage::present()) return BrowserStorage::Folder();
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg && fs::path(xdg).is_absolute())
    return fs::path(xdg) / "hillfire";
  const char* home = std::getenv("HOME");
  if (!home || !*home) {
    if (const passwd* pw = ::getpwuid(::getuid())) home = pw->pw_dir;
  }
  if (!home || !*home) return {};
  return fs::path(home) / ".local" / "share" / "hillfire";
}

void SettingsStore::Configure(fs::path folder) { ProcessSlot() = std::make_unique<SettingsStore>(std::move(folder)); }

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
