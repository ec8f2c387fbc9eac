#pragma once
// Settings by key, integers or short texts, kept across runs in one small JSON file
// ("settings.json") in a folder.
//
// The file is read once, at first use, and kept in memory; every change is written through at
// once, atomically (a temporary file in the same folder, flushed and synced, renamed over the old
// one, then the folder synced), so a crash in the middle of a write leaves the previous file whole.
//
// Faults never crash the game and never lose a file silently:
//   - a damaged, unreadable or oversized file (anything but one flat JSON object of 32-bit
//     integers within the keys' ranges, at most kMaxFileBytes) is renamed aside
//     (settings.json.damaged-<time>[-n], never over an earlier one) and the store starts empty;
//     only the newest kKeptDamagedCopies of those copies are kept;
//   - if it cannot be set aside, it is left alone and this run keeps its values in memory only;
//   - a folder that cannot be created or written keeps the values in memory for the run, reported
//     once (later changes still try to write, so a passing fault does not cost the run its values).
// Each fault is reported in one line, to the debug log and to stderr, and leaves a notice for the
// player (TakeNotice): the stored values were reset, or a change could not be kept.
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/storage/settings_files.h"
#include "platform/storage/settings_notice.h"
#include "platform/storage/settings_parser.h"

namespace hf {

class SettingsStore {
 public:
  // A store over `folder`/settings.json. An empty path keeps everything in memory only. Every disk
  // operation goes through `files` (tests pass operations that fail on purpose).
  // `ranges` narrows what a file may hold under a key (their keys must outlive the store).
  explicit SettingsStore(std::filesystem::path folder, SettingsFiles& files = SettingsFiles::Disk(),
                         std::vector<SettingsRange> ranges = {});

  int GetInt(std::string_view key);              // 0 when absent
  void SetInt(std::string_view key, int value);  // writes only when the stored value changes
  bool HasKey(std::string_view key);
  // What the file on the disk holds under `key` (0 when absent), which differs from GetInt while a
  // change could not be written.
  int StoredInt(std::string_view key);
  // The latest fault the player has not been told about yet, once.
  std::optional<SettingsNotice> TakeNotice();
  // The copy of the folder to the browser's storage failed after a write had gone through.
  void KeepingFailed(const std::string& why);
  // A short text (a language code): empty when absent or when the key holds an integer. A text
  // longer than kMaxSettingText or outside printable ASCII is not stored.
  std::string GetText(std::string_view key);
  void SetText(std::string_view key, std::string_view value);

  const std::filesystem::path& folder() const { return folder_; }
  std::filesystem::path filePath() const;
  // False while values live only in memory (no folder, a failed write, a file that could not be
  // set aside).
  bool persistent();

  static constexpr const char* kFileName = "settings.json";
  // A settings file holds a handful of integers; anything far larger is not ours.
  static constexpr std::size_t kMaxFileBytes = 1 << 20;
  // Damaged files set aside that stay in the folder, the newest ones: enough to recover from,
  // without one more for every start of a program that keeps meeting a damaged file.
  static constexpr int kKeptDamagedCopies = 3;

  // $XDG_DATA_HOME/hillfire when that is an absolute path, else ~/.local/share/hillfire; empty when
  // no home folder can be found. In the browser, the folder the page keeps (BrowserStorage).
  static std::filesystem::path DefaultFolder();

  // --- the process-wide store behind the Settings facade ---
  // Chooses its folder (the program's --data-dir) and the keys' ranges. Meant to be called before
  // first use; a later call replaces the store, which then reads the new folder at its first use.
  // An empty folder (no home folder found) keeps the values in memory, and says so.
  static void Configure(std::filesystem::path folder, std::vector<SettingsRange> ranges = {});
  // A store that never touches the disk (tests of game code).
  static void ConfigureInMemory();
  // The process-wide store; created over DefaultFolder() when Configure was never called.
  static SettingsStore& Process();

 private:
  void EnsureLoaded();
  void Load();
  // Moves the damaged file aside; false when that failed (the file must then be left alone).
  bool SetAside(const std::string& why);
  void RemoveOldDamagedCopies(const std::string& newest);
  void RemoveUnfinishedWrites();
  void Save(std::string_view key);
  bool WriteFile(std::string& error);
  void ReportWriteFailure(const std::string& line);
  static void Report(const std::string& line);
  static void Install(std::unique_ptr<SettingsStore> store);

  std::filesystem::path folder_;
  SettingsFiles* files_;
  std::vector<SettingsRange> ranges_;
  std::map<std::string, int, std::less<>> values_;
  std::map<std::string, int, std::less<>> stored_;  // what the file holds
  std::optional<SettingsNotice> notice_;
  std::string lastWrittenKey_;
  std::map<std::string, std::string, std::less<>> texts_;
  bool loaded_ = false;
  bool keepOffDisk_ = false;   // a damaged file stayed in place: never write over it
  bool writeFailing_ = false;  // the last write failed
  bool reportedWriteFailure_ = false;
  bool noFolderFound_ = false;  // in memory for want of a folder, not by choice
};

}  // namespace hf
