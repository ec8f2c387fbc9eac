/*
 * Does the file work for stored settings with POSIX calls and std::filesystem, reporting failures
 * through return values and, where a method takes one, an error text. The steps fit together as a
 * replacement by rename: WriteNew makes a complete, synced file, Rename moves it over the old
 * name, and SyncFolder makes the change of name durable.
 */
#include "platform/storage/settings_files.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/storage/browser_storage.h"

namespace hf {

namespace fs = std::filesystem;

namespace {

std::string ErrnoText() { return std::strerror(errno); }

bool WriteFully(int fd, const std::string& data) {
  const char* p = data.data();
  size_t left = data.size();
  while (left > 0) {
    // A write may take fewer bytes than asked, so the loop moves on by what was taken; EINTR means
    // a signal came before any byte was written.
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

}  // namespace

SettingsFiles::Kind SettingsFiles::Examine(const fs::path& path, std::string& error) {
  std::error_code ec;
  const fs::file_status st = fs::status(path, ec);
  // Links are followed here, so a link to a regular file counts as regular and a dangling one as
  // missing.
  if (fs::exists(st)) return fs::is_regular_file(st) ? Kind::kRegular : Kind::kOther;
  // A file standing where the path needs a folder also means missing. After other errors the file
  // may still be there, hence kUnknown.
  if (ec && ec != std::errc::no_such_file_or_directory && ec != std::errc::not_a_directory) {
    error = ec.message();
    return Kind::kUnknown;
  }
  return Kind::kMissing;
}

SettingsFiles::Read SettingsFiles::ReadAll(const fs::path& file, std::size_t maxBytes, std::string& text,
                                           std::string& error) {
  text.clear();
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    error = ErrnoText();
    return Read::kFailed;
  }
  char buf[8192];
  Read result = Read::kOk;
  for (;;) {
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0) {
      if (errno == EINTR) continue;
      error = ErrnoText();
      result = Read::kFailed;
      break;
    }
    if (n == 0) break;
    // Checked before appending, so the text never outgrows maxBytes; a file of exactly that size
    // passes. On stopping early, the text keeps what was read so far.
    if (text.size() + static_cast<size_t>(n) > maxBytes) {
      result = Read::kTooLarge;
      break;
    }
    text.append(buf, static_cast<size_t>(n));
  }
  ::close(fd);
  return result;
}

bool SettingsFiles::WriteNew(const fs::path& file, const std::string& text, std::string& error) {
  // O_EXCL makes an existing name fail here, so a file already there is neither overwritten nor
  // reached by the unlink below.
  const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) {
    error = "cannot create " + file.string() + ": " + ErrnoText();
    return false;
  }
  bool ok = WriteFully(fd, text);
  if (!ok) error = "cannot write " + file.string() + ": " + ErrnoText();
  // Synced before the caller can rename it, so that a crash does not leave the final name on
  // partly stored contents.
  if (ok && ::fsync(fd) != 0) {
    ok = false;
    error = "cannot sync " + file.string() + ": " + ErrnoText();
  }
  // The descriptor is closed in either case, but an earlier error text is kept, as it names the
  // first cause.
  if (::close(fd) != 0 && ok) {
    ok = false;
    error = "cannot close " + file.string() + ": " + ErrnoText();
  }
  if (!ok) ::unlink(file.c_str());
  return ok;
}

bool SettingsFiles::Rename(const fs::path& from, const fs::path& to, std::string& error) {
  if (::rename(from.c_str(), to.c_str()) == 0) return true;
  error = ErrnoText();
  return false;
}

bool SettingsFiles::Exists(const fs::path& path) {
  std::error_code ec;
  // Looks at the link itself, so a dangling link exists here although Examine calls it missing.
  return fs::exists(fs::symlink_status(path, ec));
}

void SettingsFiles::Remove(const fs::path& path) {
  std::error_code ec;
  fs::remove(path, ec);
}

std::vector<std::string> SettingsFiles::List(const fs::path& folder) {
  std::vector<std::string> names;
  std::error_code ec;
  fs::directory_iterator it(folder, ec);
  if (ec) return names;
  for (; it != fs::directory_iterator(); it.increment(ec)) {
    if (ec) break;
    names.push_back(it->path().filename().string());
  }
  return names;
}

bool SettingsFiles::CreateFolders(const fs::path& folder, std::string& error) {
  std::error_code ec;
  fs::create_directories(folder, ec);
  // Success is judged by the error code, because create_directories also returns false when the
  // folder was already there.
  if (!ec) return true;
  error = "cannot create the folder: " + ec.message();
  return false;
}

// In the browser, durable also means copied to the browser's storage.
void SettingsFiles::SyncFolder(const fs::path& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  // Syncing the folder stores its entries, which syncing a file alone need not do. A folder that
  // cannot be opened is skipped, and Persist still runs.
  if (fd >= 0) {
    ::fsync(fd);
    ::close(fd);
  }
  BrowserStorage::Persist();
}

SettingsFiles& SettingsFiles::Disk() {
  static SettingsFiles disk;
  return disk;
}

}  // namespace hf
