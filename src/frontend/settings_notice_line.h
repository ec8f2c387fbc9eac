#pragma once
// A short line on the screen when the stored settings let the player down: the saved file was
// damaged, so the best score starts again from nothing, or a new best score (or another setting)
// could not be kept. Whichever screen holds one shows the latest such fault for a few seconds,
// as it is noticed; the same fault also goes to the logs (SettingsStore).
#include <optional>
#include <string>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/storage/settings_notice.h"

namespace hf {

class Image;
class Text;

class SettingsNoticeLine : public Component {
 public:
  Ref<Image> plate;  // shown with the line, hidden otherwise
  Ref<Text> line;
  float showSeconds = 6;

  void OnStart() override;
  void OnFrame() override;

  // The text id (Texts) of what the player is told.
  static std::string TextId(const SettingsNotice& notice);

 private:
  float left_ = 0;
};

}  // namespace hf
