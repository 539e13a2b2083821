// The settings file can be damaged by a crash, a full disk or another program: decoding any
// bytes must fail cleanly or give values that encode and decode to the same set.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/ports/file_settings_store.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  dusk::IntMap values;
  if (!dusk::FileSettingsStore::decode(std::string_view(reinterpret_cast<const char*>(data), size), values)) return 0;
  dusk::IntMap again;
  if (!dusk::FileSettingsStore::decode(dusk::FileSettingsStore::encode(values), again) || again != values)
    __builtin_trap();
  return 0;
}
