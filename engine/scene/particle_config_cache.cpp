/*
 * Maps particle file names to parsed configs, reading the disk only on a miss. get() must always
 * return something, so it logs a failure and stores defaults, while warm_up() stores only files
 * that parse without a single note and leaves the others unread in the cache's eyes. Both paths
 * count their reads in loads_.
 */
#include "engine/scene/particle_config_cache.h"

#include <algorithm>
#include <filesystem>
#include <optional>

#include "engine/ports/log.h"

namespace dusk {

ParticleConfigCache::ParticleConfigCache(Log& log, std::string assets_dir)
    : log_(log), assets_dir_(std::move(assets_dir)) {}

std::string ParticleConfigCache::path_of(std::string_view file) const {
  std::string path = assets_dir_;
  if (!path.empty() && path.back() != '/') path += '/';
  path += file;
  return path;
}

const ParticleConfig& ParticleConfigCache::get(std::string_view file) {
  // Cached defaults from an earlier failure are returned here too, so a broken file is not tried
  // again.
  if (auto it = configs_.find(file); it != configs_.end()) return it->second;
  const std::string path = path_of(file);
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
  // A std::map does not move its elements on insertion, which keeps references handed out earlier
  // valid.
  return configs_.emplace(std::string(file), std::move(*config)).first->second;
}

std::vector<std::string> ParticleConfigCache::warm_up() {
  std::vector<std::string> files;
  std::error_code ec;
  // With the error code overload, a missing folder ends the loop at once and gives an empty list
  // instead of an exception.
  for (std::filesystem::directory_iterator it(assets_dir_.empty() ? "." : assets_dir_, ec), end; !ec && it != end;
       it.increment(ec)) {
    const std::string name = it->path().filename().string();
    // The length test rejects a file named just ".plist".
    if (name.size() > 6 && name.ends_with(".plist")) files.push_back(name);
  }
  // Directory order is unspecified; sorting makes the warm-up order repeatable.
  std::sort(files.begin(), files.end());
  // The predicate also does the loading: true drops the name from the result, false keeps it as
  // cached.
  std::erase_if(files, [this](const std::string& file) {
    if (configs_.contains(file)) return false;
    std::string error;
    std::vector<std::string> notes;
    std::optional<ParticleConfig> config;
    if (auto dict = load_plist_file(path_of(file), &error)) config = particle_config_from_plist(*dict, &error, &notes);
    // Not stored and not counted, so the first get() reads the file again and logs its problem.
    if (!config || !notes.empty()) return true;
    ++loads_[file];
    configs_.emplace(file, std::move(*config));
    return false;
  });
  return files;
}

int ParticleConfigCache::load_count(std::string_view file) const {
  auto it = loads_.find(file);
  return it == loads_.end() ? 0 : it->second;
}

}  // namespace dusk
