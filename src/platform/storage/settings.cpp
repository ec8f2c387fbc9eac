/*
 * Forwards each call to one shared store, which the first call sets up with the default folder if
 * none was installed.
 */
#include "platform/storage/settings.h"

#include "platform/storage/settings_store.h"

namespace hf {

int Settings::GetInt(std::string_view key) { return SettingsStore::Process().GetInt(key); }

void Settings::SetInt(std::string_view key, int value) { SettingsStore::Process().SetInt(key, value); }

bool Settings::HasKey(std::string_view key) { return SettingsStore::Process().HasKey(key); }

std::optional<SettingsNotice> Settings::TakeNotice() { return SettingsStore::Process().TakeNotice(); }

std::string Settings::GetText(std::string_view key) { return SettingsStore::Process().GetText(key); }

// Text over 64 bytes or outside printable ASCII is ignored, leaving the old value.
void Settings::SetText(std::string_view key, std::string_view value) {
  SettingsStore::Process().SetText(key, value);
}

}  // namespace hf
