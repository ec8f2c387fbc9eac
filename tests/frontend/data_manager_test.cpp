#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <optional>

#include "frontend/data_manager.h"
#include "frontend/scene_names.h"
#include "platform/core/runtime.h"
#include "platform/storage/settings.h"
#include "platform/storage/settings_store.h"
#include "support/temp_dir.h"

using namespace hf;
namespace fs = std::filesystem;

namespace {

// Each test stores into a fresh folder of its own and leaves the process store in memory after.
class DataManagerTest : public ::testing::Test {
 protected:
  void SetUp() override { SettingsStore::Configure(dir_); }
  void TearDown() override { SettingsStore::ConfigureInMemory(); }
  DataManager* Make(const char* name = "DataManager") {
    return rt.CreateObject(name)->AddComponent<DataManager>();
  }
  // What a later run of the program would read from the same folder.
  std::optional<int> StoredOnDisk() {
    SettingsStore fresh(dir_);
    if (!fresh.HasKey("score")) return std::nullopt;
    return fresh.GetInt("score");
  }

  test::TempDir tmp_{"hf-data"};
  fs::path dir_ = tmp_.path();
  Runtime rt;
};

}  // namespace

TEST_F(DataManagerTest, BestScoreIsReplacedOnlyByAStrictlyHigherOne) {
  struct Case {
    std::optional<int> stored;  // before; nullopt = nothing stored
    int offered;
    std::optional<int> after;
  };
  const Case cases[] = {
      {std::nullopt, 0, std::nullopt},  // equal to the absent value read as 0
      {std::nullopt, 35, 35},
      {std::nullopt, -5, std::nullopt},  // negative never replaces, not even an absent value
      {120, 120, 120},
      {120, 80, 120},
      {120, 121, 121},
      {-10, -3, -3},  // a stored negative is still beaten by a higher one
      {INT_MAX - 1, INT_MAX, INT_MAX},
  };
  DataManager* dm = Make();
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "stored " << (c.stored ? std::to_string(*c.stored) : "none") << " offered "
                                    << c.offered);
    fs::remove(dir_ / SettingsStore::kFileName);
    SettingsStore::Configure(dir_);
    if (c.stored) Settings::SetInt("score", *c.stored);
    EXPECT_EQ(dm->GetMaxScore(), c.stored.value_or(0));
    dm->SetMaxScore(c.offered);
    EXPECT_EQ(Settings::HasKey("score"), c.after.has_value());
    EXPECT_EQ(dm->GetMaxScore(), c.after.value_or(0));
    EXPECT_EQ(StoredOnDisk(), c.after);
  }
}

TEST_F(DataManagerTest, PlayerNumBecomesFourAtTheFirstFrameOnly) {
  DataManager* dm = Make();
  EXPECT_EQ(dm->playerNum, 0);
  EXPECT_EQ(dm->mapNum, 0);
  EXPECT_EQ(dm->mode, 0);
  rt.Frame(1 / 60.f);
  EXPECT_EQ(dm->playerNum, 4);
  dm->playerNum = 2;
  rt.Frame(1 / 60.f);
  EXPECT_EQ(dm->playerNum, 2);
}

TEST_F(DataManagerTest, TheFirstSurvivesSceneLoadsAndLaterCopiesRemoveThemselves) {
  // The menu scene holds a DataManager each time it is built.
  rt.RegisterScene(kMenuScene, "menu",
                   [](Runtime& r) { r.CreateObject("DataManager")->AddComponent<DataManager>(); });
  rt.RegisterScene(kBattleScene, "battle", [](Runtime&) {});
  rt.LoadSceneNow(kMenuScene);
  rt.Frame(1 / 60.f);
  DataManager* first = DataManager::instance.get();
  ASSERT_NE(first, nullptr);
  first->mapNum = 1;
  first->playerNum = 6;

  rt.LoadScene(kBattleScene);
  rt.Frame(1 / 60.f);
  EXPECT_EQ(DataManager::instance.get(), first);
  rt.LoadScene(kMenuScene);
  rt.RunFrames(2);

  EXPECT_EQ(DataManager::instance.get(), first);
  EXPECT_EQ(first->mapNum, 1);
  EXPECT_EQ(first->playerNum, 6);  // not reset to 4
  int managers = 0;
  for (auto& o : rt.objects())
    if (o->GetComponent<DataManager>()) ++managers;
  EXPECT_EQ(managers, 1);
}
