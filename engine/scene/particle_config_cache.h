#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/particles.h"

namespace dusk {

class Log;

// Reads each particle property list once and shares its config among all emitters of that
// file. A missing, malformed or unsuitable file is reported once and yields the defaults.
class ParticleConfigCache {
 public:
  ParticleConfigCache(Log& log, std::string assets_dir);

  // Never fails; the reference stays valid for the cache's lifetime.
  const ParticleConfig& get(std::string_view file);
  // Reads every particle list of the asset folder that reads cleanly, ahead of its first
  // emitter, and returns their names. A file that cannot be used is left to the first get(),
  // which reports it there as before.
  std::vector<std::string> warm_up();
  // How many times a file has been read from disk (tests).
  int load_count(std::string_view file) const;

 private:
  std::string path_of(std::string_view file) const;

  Log& log_;
  std::string assets_dir_;
  std::map<std::string, ParticleConfig, std::less<>> configs_;
  std::map<std::string, int, std::less<>> loads_;
};

}  // namespace dusk
