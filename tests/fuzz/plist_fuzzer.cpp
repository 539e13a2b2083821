// Particle property lists ship beside the game and can be damaged: parsing must never crash.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/particles.h"
#include "engine/plist.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string error;
  auto dict = dusk::parse_plist(std::string_view(reinterpret_cast<const char*>(data), size), &error);
  if (dict) {
    std::string config_error;
    (void)dusk::particle_config_from_plist(*dict, &config_error);
  } else if (error.empty()) {
    __builtin_trap();
  }
  return 0;
}
