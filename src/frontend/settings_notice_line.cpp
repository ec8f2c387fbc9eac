#include "frontend/settings_notice_line.h"

#include "frontend/data_manager.h"
#include "frontend/texts.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/runtime.h"
#include "platform/core/time.h"
#include "platform/storage/settings.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace hf {

std::string SettingsNoticeLine::TextId(const SettingsNotice& notice) {
  if (notice.kind == SettingsNotice::Kind::kReset) return "settings_reset";
  return notice.key == DataManager::kScoreKey ? "best_not_stored" : "settings_not_stored";
}

void SettingsNoticeLine::OnStart() {
  if (plate) plate->gameObject()->SetActive(false);
}

void SettingsNoticeLine::OnFrame() {
  // A screen on its way out (the menu's language switch reloads the menu) leaves the notice to the
  // next one, which shows it whole.
  if (Runtime::Current().sceneLoadPending()) return;
  if (std::optional<SettingsNotice> notice = Settings::TakeNotice()) {
    const std::string id = TextId(*notice);
    if (line) line->text = Texts::Get(id);
    if (plate) plate->gameObject()->SetActive(true);
    left_ = showSeconds;
    Events::Emit("notice", {{"text", id}});
    return;
  }
  if (left_ <= 0) return;
  left_ -= Time::DeltaTime();
  if (left_ <= 0 && plate) plate->gameObject()->SetActive(false);
}

}  // namespace hf
