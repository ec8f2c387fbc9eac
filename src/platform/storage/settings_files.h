#pragma once
// The file operations the settings store performs, in one replaceable place.
//
// The store never touches the disk except through these calls, so a test can make one of them fail
// the way a real disk or a real permission would (a file that cannot be read, a rename that is
// refused) without depending on who runs it: root ignores permissions, and CI runs as root.
// The base class does the real work; a test overrides the one operation it wants to break.
#include <filesystem>
#include <string>
#include <vector>

namespace hf {

class SettingsFiles {
 public:
  virtual ~SettingsFiles() = default;

  enum class Kind { kMissing, kRegular, kOther, kUnknown };
  // What is at `path`; kUnknown (with `error`) when it cannot even be looked at.
  virtual Kind Examine(const std::filesystem::path& path, std::string& error);

  enum class Read { kOk, kTooLarge, kFailed };
  // Reads the whole file into `text`, refusing to read more than `maxBytes`.
  virtual Read ReadAll(const std::filesystem::path& file, std::size_t maxBytes, std::string& text,
                       std::string& error);

  // Creates `file` (it must not exist yet), writes `text`, flushes it to the disk and closes it.
  // On failure nothing named `file` is left behind.
  virtual bool WriteNew(const std::filesystem::path& file, const std::string& text, std::string& error);

  virtual bool Rename(const std::filesystem::path& from, const std::filesystem::path& to, std::string& error);
  virtual bool Exists(const std::filesystem::path& path);
  virtual void Remove(const std::filesystem::path& path);
  // The names in `folder` (empty when it cannot be listed).
  virtual std::vector<std::string> List(const std::filesystem::path& folder);
  virtual bool CreateFolders(const std::filesystem::path& folder, std::string& error);
  // Makes a finished rename durable: the folder's entry list is what the rename changed.
  virtual void SyncFolder(const std::filesystem::path& folder);

  // The real disk, shared by every store that is not given other operations.
  static SettingsFiles& Disk();
};

}  // namespace hf
