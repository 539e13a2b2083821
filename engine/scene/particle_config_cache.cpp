#include "engine/scene/particle_config_cache.h"

#include "engine/ports/log.h"

namespace dusk {

ParticleConfigCache::ParticleConfigCache(Log& log, std::string assets_dir)
    : log_(log), assets_dir_(std::move(assets_dir)) {}

const ParticleConfig& ParticleConfigCache::get(std::string_view file) {
  if (auto it = configs_.find(file); it != configs_.end()) return it->second;
  std::string path = assets_dir_;
  if (!path.empty() && path.back() != '/') path += '/';
  path += file;
  ++loads_[std::string(file)];
  std::string error;
  std::optional<ParticleConfig> config;
  std::vector<std::string> notes;
  if (auto dict = load_plist_file(path, &error)) config = particle_config_from_plist(*dict, &error, &notes);
  if (config && !notes.empty()) {
    std::string all;
    for (const std::string& n : notes) all += (all.empty() ? "" : "; ") + n;
    log_format(log_, "particles: \"%.*s\" has values out of range: %s", static_cast<int>(file.size()), file.data(),
               printable(all, 400).c_str());
  }
  if (!config) {
    // The failure is cached with the defaults, so the line appears once per file per run.
    log_format(log_, "particles: cannot load \"%.*s\" (%s); playing the default effect", static_cast<int>(file.size()),
               file.data(), error.c_str());
    config = ParticleConfig{};
  }
  return configs_.emplace(std::string(file), std::move(*config)).first->second;
}

int ParticleConfigCache::load_count(std::string_view file) const {
  auto it = loads_.find(file);
  return it == loads_.end() ? 0 : it->second;
}

}  // namespace dusk
