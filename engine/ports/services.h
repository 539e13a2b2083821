#pragma once

#include <string>

namespace dusk {

class Audio;
class HostBridge;
class Log;
class Random;
class Renderer;
class SettingsStore;

// The outside world as the host wires it; every reference must outlive the director.
struct Services {
  Renderer& renderer;
  Audio& audio;
  SettingsStore& store;
  HostBridge& host;
  Log& log;
  Random& random;
  std::string assets_dir;  // where images, sounds, particle lists and the font live
};

}  // namespace dusk
