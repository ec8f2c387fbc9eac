#include "app/launch_settings.h"

#include "frontend/data_manager.h"
#include "platform/core/runtime.h"

namespace hf {

namespace {

// Sits beside the DataManager and writes after the DataManager's own first-frame step (which sets
// playerNum to 4), before any scene object starts.
class LaunchWriter : public Component {
 public:
  LaunchWriter(std::optional<int> map, std::optional<int> tanks, std::optional<int> hotseat)
      : map_(map), tanks_(tanks), hotseat_(hotseat) {}
  void OnStart() override {
    if (!DataManager::instance) return;
    if (map_) DataManager::instance->mapNum = *map_;
    if (tanks_) DataManager::instance->playerNum = *tanks_;
  }

 private:
  std::optional<int> map_, tanks_, hotseat_;
};

}  // namespace

void LaunchSettings::Apply(Runtime& rt, std::optional<int> map, std::optional<int> tanks,
                           std::optional<int> hotseat) {
  if (!map && !tanks && !hotseat) return;
  GameObject* o = rt.CreateObject("DataManager");
  Runtime::BuildScope scope(rt);
  auto* dm = o->AddComponent<DataManager>();
  // The map at once as well: the battle scene reads it while it is built, before anything starts,
  // to paint only the ground it shows.
  if (map) dm->mapNum = *map;
  // The tank count too, so that what the battle is built with reads it (the battle's replay
  // notes it then); the DataManager's own first frame sets 4 again, and the writer puts it back.
  if (tanks) dm->playerNum = *tanks;
  // The hot-seat choice too: the battle scene builds the hand-over screen only for one.
  if (hotseat) {
    dm->hotseatPeople = *hotseat;
    dm->hotseatComputers = tanks && *tanks > *hotseat ? *tanks - *hotseat : 0;
  }
  o->AddComponent<LaunchWriter>(map, tanks, hotseat);
}

}  // namespace hf
