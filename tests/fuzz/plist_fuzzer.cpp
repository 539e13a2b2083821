// Particle property lists ship beside the game and can be damaged: parsing must never crash,
// and where pugixml is built too, our own XML reader must read every document both accept the
// same way.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/resources/plist.h"
#include "engine/resources/xml.h"
#include "engine/scene/particles.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::string error;
  const auto own = dusk::read_xml(text, &error);
  if (!own && error.empty()) __builtin_trap();
#if DUSK_HAVE_PUGIXML
  std::string pugi_error;
  const auto pugi = dusk::read_xml_pugixml(text, &pugi_error);
  if (own && pugi && !(*own == *pugi)) __builtin_trap();
#endif
  auto dict = dusk::parse_plist(text, &error);
  if (dict) {
    std::string config_error;
    (void)dusk::particle_config_from_plist(*dict, &config_error);
  } else if (error.empty()) {
    __builtin_trap();
  }
  return 0;
}
