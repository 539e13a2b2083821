#pragma once

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/image.h"
#include "engine/image_index.h"
#include "engine/renderer.h"

namespace dusk {

class Log;

// A texture and what it was made from, so it can be re-created after a context loss.
struct Texture {
  TextureId id = 0;
  int width = 0;
  int height = 0;
  std::string file;                  // asset name; empty for generated textures
  std::vector<std::uint8_t> pixels;  // kept for generated textures (labels, placeholders)
  bool placeholder = false;          // the file could not be loaded
};
using TexturePtr = std::shared_ptr<Texture>;

// Decodes each image file once and shares it. Textures hold their GPU object until the last
// node using them goes; named ones stay cached until release_unused().
class TextureCache {
 public:
  TextureCache(Renderer& renderer, Log& log, std::string assets_dir);
  ~TextureCache();
  TextureCache(const TextureCache&) = delete;
  TextureCache& operator=(const TextureCache&) = delete;

  // Never null: a missing, undecodable or oversized file logs once and gives a placeholder
  // of the size the set's index gives it (64 x 64 when the index does not know it).
  TexturePtr get(std::string_view file);
  // A texture from pixels (labels); not cached by name, released with its last user.
  TexturePtr create_generated(int width, int height, std::vector<std::uint8_t> rgba);

  // Drops every named texture that only the cache still holds (called at each scene swap).
  void release_unused();
  // Re-creates every live texture's GPU object from its source (after a context loss).
  void reload_all();

  std::size_t cached_count() const { return named_.size(); }
  // How many times a file has been read from disk since start (tests, benchmarks).
  int load_count(std::string_view file) const;
  const std::string& assets_dir() const { return assets_dir_; }
  std::string path_of(std::string_view file) const;
  // What one image may cost: the renderer's texture limit and a total pixel budget.
  ImageLimits image_limits() const;
  const ImageSizeIndex& size_index() const { return sizes_; }

 private:
  void upload(Texture& t);
  // Loads the named file into `t`, or says why it cannot.
  bool load_file(Texture& t, std::string* error);
  void make_placeholder(Texture& t, const std::string& error);
  TexturePtr make_shared_texture(Texture t);

  Renderer& renderer_;
  Log& log_;
  std::string assets_dir_;
  ImageSizeIndex sizes_;
  std::unordered_map<std::string, TexturePtr> named_;
  std::vector<std::weak_ptr<Texture>> generated_;
  std::unordered_map<std::string, int> loads_;
  std::set<std::string> reported_;  // bad files are logged once per run
  std::shared_ptr<bool> alive_;     // lets textures outliving the cache skip their GPU release
};

}  // namespace dusk
