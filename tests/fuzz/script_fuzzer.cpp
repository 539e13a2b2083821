// Replay scripts come from QA and users: any bytes must parse or fail cleanly.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "hosts/headless/script.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
  dusk::headless::ScriptError error;
  auto commands = dusk::headless::parse_script(in, &error);
  if (!commands && error.message.empty()) __builtin_trap();  // a failure must say why
  return 0;
}
