#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/runtime.h"
#include "platform/storage/settings.h"
#include "platform/storage/settings_parser.h"
#include "platform/storage/settings_store.h"

using namespace hf;
namespace fs = std::filesystem;

namespace {

// Reads in binary so that NUL bytes and line ends compare exactly. A file that cannot be opened
// gives an empty string, not an error.
std::string ReadFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Replaces whatever the file held. The folder must already exist, since opening a stream does not
// create it.
void WriteFile(const fs::path& p, const std::string& text) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out << text;
}

// Looks at the folder's own entries only, folders included. The order is unspecified, so callers
// count the results or compare them without order.
std::vector<fs::path> FilesStartingWith(const fs::path& folder, const std::string& prefix) {
  std::vector<fs::path> out;
  for (const auto& e : fs::directory_iterator(folder))
    if (e.path().filename().string().rfind(prefix, 0) == 0) out.push_back(e.path());
  return out;
}

// A fresh folder per test and a runtime whose debug lines are kept, so the store's reports can be read.
class SettingsStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The call to mkdtemp replaces the six X characters in place, so the string must be writable
    // and names the new folder afterwards.
    std::string pattern = (fs::path(::testing::TempDir()) / "hf-settings-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    rt_.logs().SetKeepDebugLines(true);
  }
  // Gives the owner full rights again before deleting. Errors go into a code that is ignored, so a
  // failed cleanup neither throws nor fails the test.
  void TearDown() override {
    std::error_code ec;
    fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(dir_, ec);
  }
  fs::path file() const { return dir_ / SettingsStore::kFileName; }
  // Lines pile up for the whole test, so tests that open several stores compare with a count taken
  // earlier.
  std::vector<std::string> SettingsLines() {
    std::vector<std::string> out;
    for (const auto& l : rt_.logs().debugLines())
      if (l.rfind("settings:", 0) == 0) out.push_back(l);
    return out;
  }

  fs::path dir_;
  Runtime rt_;
};

TEST_F(SettingsStoreTest, AbsentKeyReadsZeroWithoutTouchingTheDisk) {
  // The folder does not exist yet, and reading from it must not create it.
  SettingsStore store(dir_ / "not-yet");
  EXPECT_EQ(store.GetInt("score"), 0);
  EXPECT_FALSE(store.HasKey("score"));
  EXPECT_FALSE(fs::exists(dir_ / "not-yet"));
  EXPECT_TRUE(SettingsLines().empty());
}

TEST_F(SettingsStoreTest, ShortTextsSurviveASecondRunBesideTheIntegersOneValueAKey) {
  {
    // The block ends the first store before the second opens, so the second can only learn the
    // values from the disk.
    SettingsStore first(dir_);
    first.SetInt("score", 120);
    first.SetText("language", "ko");
    first.SetText("note", std::string(kMaxSettingText + 1, 'x'));  // too long: not stored
    first.SetText("swap", "a");
    first.SetInt("swap", 5);  // the later value holds, of either kind
  }
  SettingsStore second(dir_);
  EXPECT_EQ(second.GetInt("score"), 120);
  EXPECT_EQ(second.GetText("language"), "ko");
  EXPECT_EQ(second.GetInt("language"), 0) << "a text is no integer";
  EXPECT_FALSE(second.HasKey("note"));
  EXPECT_EQ(second.GetInt("swap"), 5);
  // Setting the integer also dropped the text "a", so the key reads as empty when asked for a
  // text.
  EXPECT_EQ(second.GetText("swap"), "");
  EXPECT_TRUE(SettingsLines().empty()) << "nothing was damaged";
}

TEST_F(SettingsStoreTest, ValuesSurviveASecondRun) {
  {
    SettingsStore first(dir_ / "nested" / "hillfire");  // the folder is created on first write
    first.SetInt("score", 120);
    // The two ends of the int range must come back unchanged.
    first.SetInt("low", INT_MIN);
    first.SetInt("high", INT_MAX);
    first.SetInt("zero", 0);
    EXPECT_TRUE(first.persistent());
  }
  SettingsStore second(dir_ / "nested" / "hillfire");
  EXPECT_EQ(second.GetInt("score"), 120);
  EXPECT_EQ(second.GetInt("low"), INT_MIN);
  EXPECT_EQ(second.GetInt("high"), INT_MAX);
  // A stored zero and an absent key both read as 0, so only HasKey tells them apart.
  EXPECT_TRUE(second.HasKey("zero"));
  EXPECT_EQ(second.GetInt("zero"), 0);
  // Comparing the whole document also shows that the file holds no members besides these four.
  auto doc = nlohmann::json::parse(ReadFile(dir_ / "nested" / "hillfire" / "settings.json"));
  EXPECT_EQ(doc, (nlohmann::json{{"score", 120}, {"low", INT_MIN}, {"high", INT_MAX}, {"zero", 0}}));
  EXPECT_TRUE(SettingsLines().empty());
}

TEST_F(SettingsStoreTest, WritesOnlyWhenTheValueChanges) {
  SettingsStore store(dir_);
  store.SetInt("score", 35);
  ASSERT_TRUE(fs::exists(file()));
  // With the file gone, its return is proof of a write.
  fs::remove(file());
  store.SetInt("score", 35);  // unchanged: no write, so the file stays gone
  EXPECT_FALSE(fs::exists(file()));
  store.SetInt("score", 36);
  EXPECT_EQ(nlohmann::json::parse(ReadFile(file())), (nlohmann::json{{"score", 36}}));
}

// One file content that must be refused. The name becomes part of the test's name, so it has to be
// made of letters, digits or underscores and be unique in the list.
struct Damage {
  std::string name;
  std::string text;
};

// Each content runs as a test of its own, with its own fresh folder.
class DamagedSettingsFile : public SettingsStoreTest, public ::testing::WithParamInterface<Damage> {};

TEST_P(DamagedSettingsFile, IsSetAsideIntactAndReadsAsEmpty) {
  const std::string& damaged = GetParam().text;
  WriteFile(file(), damaged);
  {
    SettingsStore store(dir_);
    EXPECT_EQ(store.GetInt("score"), 0);
    EXPECT_FALSE(store.HasKey("score"));
    // Moving the damaged file away frees the name, so the store can still write and the score of 5
    // below reaches the disk.
    EXPECT_TRUE(store.persistent());
    EXPECT_FALSE(fs::exists(file()));
    store.SetInt("score", 5);  // a fresh file, never over the damaged one
  }
  auto aside = FilesStartingWith(dir_, "settings.json.damaged-");
  ASSERT_EQ(aside.size(), 1u);
  // The copy must match byte for byte, so the player loses nothing that could still be recovered
  // by hand.
  EXPECT_EQ(ReadFile(aside[0]), damaged);
  EXPECT_EQ(SettingsStore(dir_).GetInt("score"), 5);

  auto lines = SettingsLines();
  // Two stores were opened, but the second found the good file written by the first and had
  // nothing to report.
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find(file().string()), std::string::npos) << lines[0];
  EXPECT_NE(lines[0].find(aside[0].string()), std::string::npos) << lines[0];
  // One short line, whatever the file held.
  EXPECT_LT(lines[0].size(), file().string().size() + aside[0].string().size() + 300) << lines[0];
}

// The integers sit just past both ends of the 32-bit range and past 64 bits. The contents with NUL
// bytes carry an explicit length so that they are not cut short. The oversized one is valid JSON
// padded with blanks, so its size alone must get it refused.
INSTANTIATE_TEST_SUITE_P(
    Inputs, DamagedSettingsFile,
    ::testing::Values(
        Damage{"BadJson", "{\"score\": 12,,}"}, Damage{"Truncated", "{\n  \"score\": 1"},
        Damage{"Array", "[1, 2, 3]"},
        Damage{"LongText",
               "{\"score\": \"xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx\"}"},
        Damage{"NonAsciiText", "{\"language\": \"\u00e9\"}"}, Damage{"BeyondInt32", "{\"score\": 2147483648}"},
        Damage{"BelowInt32", "{\"score\": -2147483649}"},
        Damage{"BeyondInt64", "{\"score\": 18446744073709551616}"}, Damage{"Fraction", "{\"score\": 3.5}"},
        Damage{"Boolean", "{\"score\": true}"}, Damage{"OneBadValueAmongGood", "{\"a\": 1, \"b\": null}"},
        Damage{"Empty", ""}, Damage{"Blank", " \n"}, Damage{"NotText", std::string("\x00\xff\x10", 3)},
        Damage{"GoodTextThenNulAndMore", std::string("{\"score\": 5000}\0garbage", 24)},
        Damage{"BeyondDouble", "{\"score\": 1e400}"},
        Damage{"DeeplyNested", "{\"score\": " + std::string(50000, '[') + "1" + std::string(50000, ']') + "}"},
        Damage{"DeeplyNestedObject", "{\"a\":" + std::string(50000, '{') + "}"},
        Damage{"NestedAtTheTop", std::string(50000, '[')}, Damage{"TrailingText", "{\"score\": 1} {}"},
        Damage{"LongString", "{\"score\": \"" + std::string(100000, 'x') + "\"}"},
        Damage{"Oversized", "{\"score\": 1" + std::string(SettingsStore::kMaxFileBytes, ' ') + "}"}),
    [](const auto& info) { return info.param.name; });

TEST_F(SettingsStoreTest, EachDamagedFileGetsItsOwnAsideName) {
  // The passes can fall within the same second, so a name made from the time alone would collide.
  // Three is also the number of copies the store keeps, as the last test shows; a fourth content
  // here would push out the first.
  for (const char* text : {"{", "[]", "{\"score\": 1e3}"}) {
    WriteFile(file(), text);
    EXPECT_EQ(SettingsStore(dir_).GetInt("score"), 0);
  }
  std::vector<std::string> contents;
  for (const auto& p : FilesStartingWith(dir_, "settings.json.damaged-")) contents.push_back(ReadFile(p));
  EXPECT_THAT(contents, ::testing::UnorderedElementsAre("{", "[]", "{\"score\": 1e3}"));
}

TEST_F(SettingsStoreTest, AnUnreadableEntryIsSetAsideToo) {
  // A folder where the file should be cannot be read as one, even by root.
  fs::create_directory(file());
  // Finding this file later shows that the folder was moved whole, not emptied or replaced.
  WriteFile(file() / "inside", "kept");
  SettingsStore store(dir_);
  EXPECT_EQ(store.GetInt("score"), 0);
  store.SetInt("score", 9);
  auto aside = FilesStartingWith(dir_, "settings.json.damaged-");
  ASSERT_EQ(aside.size(), 1u);
  EXPECT_EQ(ReadFile(aside[0] / "inside"), "kept");
  EXPECT_EQ(SettingsStore(dir_).GetInt("score"), 9);
}

// Disk operations that fail on purpose, as a missing permission would: root ignores permissions,
// so the failures are made here rather than by chmod.
class FailingFiles : public SettingsFiles {
 public:
  // The switches are read at each call, so a test can change them while a store is using the
  // object.
  bool failReads = false;
  // Refuses moving the settings file away, which is the step that sets a damaged one aside.
  bool failRenamesOfTheSettingsFile = false;
  // Refuses moving another file onto the settings file's name, which is the last step of a write.
  bool failRenamesOntoTheSettingsFile = false;
  bool diskFull = false;
  // Fails before anything is created, so a full disk leaves not even a partial temporary file.
  bool WriteNew(const fs::path& file, const std::string& text, std::string& error) override {
    if (diskFull) {
      error = "cannot write " + file.string() + ": No space left on device";
      return false;
    }
    return SettingsFiles::WriteNew(file, text, error);
  }
  // Reports failure without touching the file, so its content can still be checked on the disk
  // afterwards.
  Read ReadAll(const fs::path& file, std::size_t maxBytes, std::string& text, std::string& error) override {
    if (failReads) {
      error = "Permission denied";
      return Read::kFailed;
    }
    return SettingsFiles::ReadAll(file, maxBytes, text, error);
  }
  // Compares only the last part of each path, so the two switches fail different steps and other
  // renames go through.
  bool Rename(const fs::path& from, const fs::path& to, std::string& error) override {
    if ((failRenamesOfTheSettingsFile && from.filename() == SettingsStore::kFileName) ||
        (failRenamesOntoTheSettingsFile && to.filename() == SettingsStore::kFileName)) {
      error = "Permission denied";
      return false;
    }
    return SettingsFiles::Rename(from, to, error);
  }
};

TEST_F(SettingsStoreTest, AFileThatCannotBeReadIsSetAside) {
  WriteFile(file(), "{\"score\": 120}");
  FailingFiles files;
  files.failReads = true;
  // The disk operations are declared before the store and so outlive it.
  SettingsStore store(dir_, files);
  EXPECT_EQ(store.GetInt("score"), 0);
  auto aside = FilesStartingWith(dir_, "settings.json.damaged-");
  ASSERT_EQ(aside.size(), 1u);
  // The content was good, but the store could not know that. This helper reads the disk directly
  // and is not affected by the failing reads.
  EXPECT_EQ(ReadFile(aside[0]), "{\"score\": 120}");
  ASSERT_EQ(SettingsLines().size(), 1u);
  EXPECT_NE(SettingsLines()[0].find("cannot be read: Permission denied"), std::string::npos) << SettingsLines()[0];
}

TEST_F(SettingsStoreTest, ADamagedFileThatCannotBeSetAsideIsNeverOverwritten) {
  WriteFile(file(), "{\"score\": ");
  FailingFiles files;
  files.failRenamesOfTheSettingsFile = true;
  SettingsStore store(dir_, files);
  EXPECT_EQ(store.GetInt("score"), 0);
  // The value changes in memory only: writing it would destroy the damaged file that could not be
  // moved.
  store.SetInt("score", 50);
  EXPECT_EQ(store.GetInt("score"), 50);
  EXPECT_FALSE(store.persistent());
  EXPECT_EQ(ReadFile(file()), "{\"score\": ");
  EXPECT_TRUE(FilesStartingWith(dir_, "settings.json.tmp-").empty());
  EXPECT_TRUE(FilesStartingWith(dir_, "settings.json.damaged-").empty());
  // The refused move is told once; the later SetInt adds no second line.
  ASSERT_EQ(SettingsLines().size(), 1u);
  EXPECT_NE(SettingsLines()[0].find("could not be set aside (Permission denied)"), std::string::npos)
      << SettingsLines()[0];
}

// A folder that refuses writes: a read-only folder where permissions hold, and always a path
// under a regular file, which can never be created (that one holds even for root).
std::vector<fs::path> UnwritableFolders(const fs::path& base) {
  std::vector<fs::path> out;
  WriteFile(base / "plain-file", "x");
  // A regular file stands where a folder is needed, so creating anything below it fails for every
  // user.
  out.push_back(base / "plain-file" / "sub");
  const fs::path ro = base / "read-only";
  fs::create_directory(ro);
  ::chmod(ro.c_str(), 0500);
  const fs::path probe = ro / "probe";
  // Tries a real write instead of checking the user's rights. The stream is a temporary and is
  // closed before the branch runs, so the probe can be removed; the folder is then left out
  // because it would accept writes.
  if (std::ofstream(probe).good()) {
    fs::remove(probe);  // running with rights that ignore permissions
  } else {
    out.push_back(ro);
  }
  return out;
}

TEST_F(SettingsStoreTest, AnUnwritableFolderKeepsValuesInMemoryAndLogsOnce) {
  for (const fs::path& folder : UnwritableFolders(dir_)) {
    SCOPED_TRACE(folder.string());
    // The log keeps the lines of earlier folders, so the count is taken anew for each one.
    const size_t before = SettingsLines().size();
    SettingsStore store(folder);
    store.SetInt("score", 7);
    store.SetInt("score", 8);
    store.SetInt("other", 1);
    EXPECT_EQ(store.GetInt("score"), 8);
    EXPECT_EQ(store.GetInt("other"), 1);
    EXPECT_FALSE(store.persistent());
    EXPECT_FALSE(fs::exists(folder / "settings.json"));
    auto lines = SettingsLines();
    // Three values were set and none could be written, yet only one line is added.
    ASSERT_EQ(lines.size(), before + 1);
    EXPECT_NE(lines.back().find(folder.string()), std::string::npos) << lines.back();
  }
}

// A run that stopped after writing its temporary file but before renaming it.
TEST_F(SettingsStoreTest, AnInterruptedWriteLeavesTheOldValueAndLaterWritesSucceed) {
  // One temporary file is cut short and the other is complete with a higher score. Neither may be
  // taken for the settings file, so 120 must be read both times.
  for (const char* temp : {"{\"score\": 13", "{\"score\": 130}\n"}) {
    SCOPED_TRACE(temp);
    WriteFile(file(), "{\"score\": 120}\n");
    const fs::path stray = dir_ / "settings.json.tmp-4242-1";
    WriteFile(stray, temp);
    SettingsStore store(dir_);
    EXPECT_EQ(store.GetInt("score"), 120);
    EXPECT_TRUE(FilesStartingWith(dir_, "settings.json.damaged-").empty());
    store.SetInt("score", 121);
    EXPECT_TRUE(store.persistent());
    EXPECT_EQ(SettingsStore(dir_).GetInt("score"), 121);
    // The next successful write leaves no temporary file behind, the stray one from the earlier
    // run included.
    EXPECT_TRUE(FilesStartingWith(dir_, "settings.json.tmp-").empty());
  }
  EXPECT_TRUE(SettingsLines().empty());
}

TEST_F(SettingsStoreTest, TheFacadeUsesTheConfiguredFolder) {
  SettingsStore::Configure(dir_);
  Settings::SetInt("score", 35);
  EXPECT_TRUE(Settings::HasKey("score"));
  // Configuring the same folder again has to read the file anew; the 35 below comes from the disk.
  SettingsStore::Configure(dir_);  // as the next run would
  EXPECT_EQ(Settings::GetInt("score"), 35);
  EXPECT_EQ(Settings::GetInt("absent"), 0);
  EXPECT_FALSE(Settings::HasKey("absent"));

  SettingsStore::ConfigureInMemory();
  Settings::SetInt("score", 1);
  EXPECT_EQ(Settings::GetInt("score"), 1);
  // The 1 set in memory did not reach the folder, where the last stored score is still 35.
  EXPECT_EQ(SettingsStore(dir_).GetInt("score"), 35);
}

// Remembers an environment variable and puts it back at the end of the scope, so that a test's
// changes do not reach later tests in the process.
class ScopedEnv {
 public:
  explicit ScopedEnv(const char* name) : name_(name) {
    // The value is copied because the pointer from getenv may no longer hold after the variable is
    // set.
    if (const char* v = std::getenv(name)) old_ = v;
  }
  ~ScopedEnv() {
    if (old_)
      ::setenv(name_, old_->c_str(), 1);
    else
      ::unsetenv(name_);
  }
  // Null removes the variable, which is a different case from setting it to an empty string.
  void Set(const char* v) {
    if (v)
      ::setenv(name_, v, 1);
    else
      ::unsetenv(name_);
  }

 private:
  // Only the pointer is kept, so the name must outlive the object; string literals do.
  const char* name_;
  // Empty when the variable was not set at all, so the destructor removes it instead of leaving an
  // empty one.
  std::optional<std::string> old_;
};

TEST(SettingsDefaultFolder, FollowsXdgDataHomeElseHome) {
  ScopedEnv xdg("XDG_DATA_HOME"), home("HOME");
  home.Set("/home/player");
  struct Case {
    const char* xdg;
    const char* expected;
  };
  // Only an absolute XDG_DATA_HOME is used. Unset, empty and relative values all fall back to the
  // folder under HOME.
  for (const Case& c : {Case{"/data", "/data/hillfire"}, Case{nullptr, "/home/player/.local/share/hillfire"},
                        Case{"", "/home/player/.local/share/hillfire"},
                        Case{"relative/dir", "/home/player/.local/share/hillfire"}}) {
    xdg.Set(c.xdg);
    EXPECT_EQ(SettingsStore::DefaultFolder(), fs::path(c.expected)) << (c.xdg ? c.xdg : "(unset)");
  }
}

// A write that fails on the way (a full disk, a refused rename) keeps the value in memory, leaves
// the file with what it held, and tells: one line in the log and on stderr, and a notice each time.
TEST_F(SettingsStoreTest, AFailedWriteIsToldAndTheStoredValueStaysWhatTheDiskHolds) {
  struct Fault {
    const char* name;
    bool diskFull, renameRefused;
    // Words the log line must contain. The refused rename itself says only "Permission denied", so
    // "cannot rename" has to be added by the store.
    const char* said;
  };
  for (const Fault& f : {Fault{"full disk", true, false, "No space left on device"},
                         Fault{"rename refused", false, true, "cannot rename"}}) {
    SCOPED_TRACE(f.name);
    // Each pass starts from 120 again, since the one before leaves 150 in the file.
    WriteFile(file(), "{\"score\": 120}\n");
    FailingFiles files;
    files.diskFull = f.diskFull;
    files.failRenamesOntoTheSettingsFile = f.renameRefused;
    SettingsStore store(dir_, files);
    EXPECT_EQ(store.GetInt("score"), 120);
    EXPECT_EQ(store.TakeNotice(), std::nullopt);
    const size_t before = SettingsLines().size();
    ::testing::internal::CaptureStderr();
    // Two writes fail in a row, but they add one log line and leave a single notice to take.
    store.SetInt("score", 130);
    store.SetInt("score", 140);
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(store.GetInt("score"), 140);
    // The two getters now differ: GetInt gives the value in memory, 140, and StoredInt gives what
    // the disk still holds, 120.
    EXPECT_EQ(store.StoredInt("score"), 120);
    EXPECT_FALSE(store.persistent());
    EXPECT_EQ(ReadFile(file()), "{\"score\": 120}\n");
    EXPECT_TRUE(FilesStartingWith(dir_, "settings.json.tmp-").empty());
    ASSERT_EQ(SettingsLines().size(), before + 1);
    EXPECT_NE(SettingsLines().back().find(f.said), std::string::npos) << SettingsLines().back();
    // Comparing the whole output shows that the second failure printed nothing more.
    EXPECT_EQ(err, "hillfire: " + SettingsLines().back() + "\n");
    const auto notice = store.TakeNotice();
    ASSERT_TRUE(notice.has_value());
    EXPECT_EQ(notice->kind, SettingsNotice::Kind::kNotStored);
    EXPECT_EQ(notice->key, "score");
    EXPECT_EQ(store.TakeNotice(), std::nullopt) << "a notice is told once";
    // The disk takes writes again: the next change is kept, and reported so.
    files.diskFull = files.failRenamesOntoTheSettingsFile = false;
    // The earlier failures must not stop the store from trying again: this write succeeds and
    // makes it persistent once more.
    store.SetInt("score", 150);
    EXPECT_EQ(store.StoredInt("score"), 150);
    EXPECT_TRUE(store.persistent());
    EXPECT_EQ(store.TakeNotice(), std::nullopt);
    EXPECT_EQ(SettingsStore(dir_).GetInt("score"), 150);
  }
}

TEST_F(SettingsStoreTest, EachFaultLeavesTheNoticeThePlayerIsShown) {
  using Kind = SettingsNotice::Kind;
  {  // a good file: nothing to tell
    WriteFile(file(), "{\"score\": 3}");
    SettingsStore store(dir_);
    store.SetInt("score", 4);
    EXPECT_EQ(store.TakeNotice(), std::nullopt);
  }
  {  // a damaged file set aside: the best score starts again
    WriteFile(file(), "{\"score\": ");
    SettingsStore store(dir_);
    auto n = store.TakeNotice();
    ASSERT_TRUE(n.has_value());
    EXPECT_EQ(n->kind, Kind::kReset);
    // After the reset the name is free, so this write succeeds and leaves no new notice.
    store.SetInt("score", 5);
    EXPECT_EQ(store.TakeNotice(), std::nullopt);
    EXPECT_EQ(store.StoredInt("score"), 5);
  }
  {  // a damaged file that must stay where it is: reset now, and nothing new can be kept
    WriteFile(file(), "{\"score\": ");
    FailingFiles files;
    files.failRenamesOfTheSettingsFile = true;
    SettingsStore store(dir_, files);
    EXPECT_EQ(store.TakeNotice()->kind, Kind::kReset);
    store.SetInt("language", 1);
    auto n = store.TakeNotice();
    ASSERT_TRUE(n.has_value());
    EXPECT_EQ(n->kind, Kind::kNotStored);
    EXPECT_EQ(n->key, "language");
    // The 1 is held in memory only, and a key that never reached the disk reads as 0 here.
    EXPECT_EQ(store.StoredInt("language"), 0);
    // The damaged file was left in place on purpose, so it is removed here to give the next block
    // a clean start.
    fs::remove(file());
  }
  {  // the browser's storage refused the copy of a write that went through
    SettingsStore store(dir_);
    store.SetInt("score", 9);
    const size_t before = SettingsLines().size();
    // The write to the file had succeeded, and the failure is reported afterwards. No key is
    // passed in, so the store has to remember that the last one set was "score".
    store.KeepingFailed("QuotaExceededError");
    auto n = store.TakeNotice();
    ASSERT_TRUE(n.has_value());
    EXPECT_EQ(n->kind, Kind::kNotStored);
    EXPECT_EQ(n->key, "score");
    ASSERT_EQ(SettingsLines().size(), before + 1);
    EXPECT_NE(SettingsLines().back().find("QuotaExceededError"), std::string::npos) << SettingsLines().back();
  }
  {  // kept in memory by choice (tests of game code): nothing to tell
    // Braces are needed: with round brackets this line would declare a function. An empty path
    // means there is no folder to write to, and that is not reported as a failure.
    SettingsStore store{fs::path()};
    store.SetInt("score", 9);
    EXPECT_EQ(store.TakeNotice(), std::nullopt);
  }
}

TEST_F(SettingsStoreTest, AValueOutsideItsKeysRangeMakesTheFileDamaged) {
  const std::vector<SettingsRange> ranges{{"score", 0, INT_MAX}, {"language", 0, 1}};
  // In the second text the score of 5 is fine, but the language of 7 makes the whole file damaged,
  // so both keys read 0.
  for (const char* text : {"{\"score\": -5}", "{\"score\": 5, \"language\": 7}"}) {
    SCOPED_TRACE(text);
    WriteFile(file(), text);
    SettingsStore store(dir_, SettingsFiles::Disk(), ranges);
    EXPECT_EQ(store.GetInt("score"), 0);
    EXPECT_EQ(store.GetInt("language"), 0);
    EXPECT_FALSE(fs::exists(file()));
    EXPECT_EQ(store.TakeNotice()->kind, SettingsNotice::Kind::kReset);
    EXPECT_NE(SettingsLines().back().find("outside"), std::string::npos) << SettingsLines().back();
  }
  // Both ranged values fit, and "volume" has no range, so its -3 is kept.
  WriteFile(file(), "{\"score\": 5, \"language\": 1, \"volume\": -3}");
  SettingsStore store(dir_, SettingsFiles::Disk(), ranges);
  EXPECT_EQ(store.GetInt("score"), 5);
  EXPECT_EQ(store.GetInt("language"), 1);
  EXPECT_EQ(store.GetInt("volume"), -3);
}

// One line on stderr per fault, also when the debug log itself goes there (--verbose).
TEST_F(SettingsStoreTest, AFaultIsOneLineOnStderr) {
  for (bool debugToStderr : {false, true}) {
    SCOPED_TRACE(debugToStderr);
    // With this on, the same fault could reach stderr twice, as a debug line and as the message
    // for the player. The count of line ends below must be 1 either way.
    rt_.logs().SetDebugToStderr(debugToStderr);
    WriteFile(file(), "{\"score\": 1e400}");
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(SettingsStore(dir_).GetInt("score"), 0);
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_NE(err.find("settings: " + file().string() + " is damaged"), std::string::npos) << err;
  }
  rt_.logs().SetDebugToStderr(false);
}

TEST_F(SettingsStoreTest, OnlyTheNewestDamagedCopiesAreKept) {
  // Copies left by earlier runs, named as the store names them, and a file of the player's own.
  const std::string aside = "settings.json.damaged-";
  // Each copy holds its own name as content, so the check on contents also tells which copies were
  // left.
  for (const char* old : {"20200101T000000Z", "20200101T000000Z-9", "20200101T000000Z-10", "20211231T235959Z"})
    WriteFile(dir_ / (aside + old), old);
  // It shares the prefix but has no time stamp after it, so it must be neither counted nor
  // deleted.
  WriteFile(dir_ / (aside + "notes.txt"), "mine");
  for (int run = 0; run < 5; ++run) {
    // The trailing comma makes the file damaged, and the run number tells the copies apart.
    WriteFile(file(), "{\"run\": " + std::to_string(run) + ",}");
    EXPECT_EQ(SettingsStore(dir_).GetInt("run"), 0);
  }
  std::vector<std::string> kept;
  for (const auto& p : FilesStartingWith(dir_, aside)) kept.push_back(ReadFile(p));
  // The four old copies and runs 0 and 1 are gone: the three newest stay, besides the player's
  // file.
  EXPECT_THAT(kept, ::testing::UnorderedElementsAre("{\"run\": 2,}", "{\"run\": 3,}", "{\"run\": 4,}", "mine"));

  // Within one second the numbers order the copies: -10 comes after -9.
  for (const auto& p : FilesStartingWith(dir_, aside)) fs::remove(p);
  // With the new copy there are five, and the two oldest, the one without a number and -2, must
  // go. Sorting the names as plain text would put -10 before -2 and delete the wrong one.
  for (const char* name : {"20200101T000000Z", "20200101T000000Z-2", "20200101T000000Z-9", "20200101T000000Z-10"})
    WriteFile(dir_ / (aside + name), name);
  WriteFile(file(), "[");
  SettingsStore(dir_).GetInt("score");
  kept.clear();
  for (const auto& p : FilesStartingWith(dir_, aside)) kept.push_back(ReadFile(p));
  EXPECT_THAT(kept, ::testing::UnorderedElementsAre("20200101T000000Z-9", "20200101T000000Z-10", "["));
}

}  // namespace
