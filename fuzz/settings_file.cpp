#include <string_view>

#include "platform/storage/settings_parser.h"
#include "targets.h"

namespace hf::fuzz {

int SettingsFile(const std::uint8_t* data, std::size_t size) {
  const SettingsText t = ParseSettingsText(std::string_view(reinterpret_cast<const char*>(data), size));
  // A fault is one short line; good text gives values and no fault.
  if (!t.ok() && (t.fault.size() > 300 || !t.values.empty())) __builtin_trap();
  return 0;
}

}  // namespace hf::fuzz
