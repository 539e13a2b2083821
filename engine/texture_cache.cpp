/*
 * Turns asset names and raw pixels into shared textures, and rebuilds their GPU objects from the
 * same sources. get() and create_generated() fill a Texture through upload(), then wrap it in a
 * pointer whose deleter releases the GPU object. reload_all() sends the live ones through upload()
 * again, so the file name, placeholder flag and kept pixels must stay with each texture.
 */
#include "engine/texture_cache.h"

#include <algorithm>

#include "engine/image.h"
#include "engine/log.h"

namespace dusk {

TextureCache::TextureCache(Renderer& renderer, Log& log, std::string assets_dir)
    : renderer_(renderer), log_(log), assets_dir_(std::move(assets_dir)), alive_(std::make_shared<bool>(true)) {
  // Read at start, before any image can fail. The renderer may have no context yet, so the
  // index is held to the default limits rather than the backend's.
  std::vector<std::string> problems;
  sizes_ = ImageSizeIndex::load(path_of(kImageSizeIndexFile), ImageLimits{}, &problems);
  if (!problems.empty()) {
    log_format(log_, "image: the size index \"%.*s\" has %zu bad line(s), skipped (first: %s)",
               static_cast<int>(kImageSizeIndexFile.size()), kImageSizeIndexFile.data(), problems.size(),
               printable(problems.front()).c_str());
  }
}

TextureCache::~TextureCache() {
  // Cleared while the flag is still true, so textures held only by the cache release their GPU
  // objects. Those that live longer then see false and free just their memory.
  named_.clear();
  *alive_ = false;
}

std::string TextureCache::path_of(std::string_view file) const {
  if (assets_dir_.empty()) return std::string(file);
  std::string p = assets_dir_;
  // Both "assets" and "assets/" give "assets/a.png" for "a.png".
  if (p.back() != '/') p += '/';
  p += file;
  return p;
}

TexturePtr TextureCache::make_shared_texture(Texture t) {
  // The deleter captures the renderer and a weak flag instead of the cache, because it may run
  // after the cache is gone.
  Renderer* renderer = &renderer_;
  std::weak_ptr<bool> alive = alive_;
  return TexturePtr(new Texture(std::move(t)), [renderer, alive](Texture* tex) {
    auto a = alive.lock();
    if (a && *a && tex->id != 0) renderer->destroy_texture(tex->id);
    delete tex;
  });
}

ImageLimits TextureCache::image_limits() const {
  ImageLimits limits;
  if (const int side = renderer_.max_texture_size(); side > 0) limits.max_side = side;
  return limits;
}

bool TextureCache::load_file(Texture& t, std::string* error) {
  const std::string path = path_of(t.file);
  const ImageLimits limits = image_limits();
  // Counted before the attempt, so failed loads and reloads count too.
  ++loads_[t.file];
  if (renderer_.wants_pixels()) {
    auto img = decode_image_file(path, limits, error);
    if (!img) return false;
    t.width = img->width;
    t.height = img->height;
    t.id = renderer_.create_texture(t.width, t.height, img->rgba.data());
    return true;
  }
  // Sizes only, but held to the same limits, so both paths refuse the same files.
  int w = 0, h = 0;
  if (!read_png_size(path, &w, &h, error)) return false;
  if (auto too_big = check_image_size(w, h, limits)) {
    *error = *too_big;
    return false;
  }
  t.width = w;
  t.height = h;
  t.id = renderer_.create_texture(w, h, nullptr);
  return true;
}

void TextureCache::make_placeholder(Texture& t, const std::string& error) {
  t.placeholder = true;
  t.width = t.height = 64;
  if (const ImageSize* s = sizes_.find(t.file)) {
    t.width = s->width;
    t.height = s->height;
  }
  // insert() reports true only for a name not yet in the set, which keeps the log to one line per
  // file.
  if (reported_.insert(t.file).second) {
    log_format(log_, "image: cannot load \"%s\" (%s); drawing a %dx%d placeholder", printable(t.file).c_str(),
               printable(error).c_str(), t.width, t.height);
  }
}

void TextureCache::upload(Texture& t) {
  // A file that fails falls through to the placeholder branch below. Its flag stays set, so a
  // later reload_all() rebuilds the placeholder without trying the file again.
  if (!t.file.empty() && !t.placeholder) {
    std::string error;
    if (load_file(t, &error)) return;
    make_placeholder(t, error);
  }
  if (t.placeholder) {
    // Kept at the size the image should have, across context losses too.
    if (renderer_.wants_pixels()) {
      const Image img = placeholder_image(t.width, t.height);
      t.id = renderer_.create_texture(img.width, img.height, img.rgba.data());
    } else {
      t.id = renderer_.create_texture(t.width, t.height, nullptr);
    }
    return;
  }
  t.id = renderer_.create_texture(t.width, t.height, t.pixels.empty() ? nullptr : t.pixels.data());
}

TexturePtr TextureCache::get(std::string_view file) {
  // Placeholders are cached under their name as well, so a bad file is not read again while its
  // entry stays.
  if (auto it = named_.find(std::string(file)); it != named_.end()) return it->second;
  Texture t;
  t.file = std::string(file);
  upload(t);
  TexturePtr p = make_shared_texture(std::move(t));
  named_.emplace(std::string(file), p);
  return p;
}

TexturePtr TextureCache::create_generated(int width, int height, std::vector<std::uint8_t> rgba) {
  Texture t;
  t.width = width;
  t.height = height;
  t.pixels = std::move(rgba);
  upload(t);
  TexturePtr p = make_shared_texture(std::move(t));
  // Drops entries whose textures are gone, so the list does not grow with every texture ever
  // generated.
  generated_.erase(std::remove_if(generated_.begin(), generated_.end(), [](auto& w) { return w.expired(); }),
                   generated_.end());
  generated_.push_back(p);
  return p;
}

void TextureCache::release_unused() {
  for (auto it = named_.begin(); it != named_.end();) {
    // A count of one is the map's own reference: no node holds the texture.
    if (it->second.use_count() == 1) {
      it = named_.erase(it);
    } else {
      ++it;
    }
  }
}

void TextureCache::reload_all() {
  // The old GPU names died with the context: forget them without deleting.
  for (auto& [name, tex] : named_) {
    // Changed in place, so every holder of the pointer gets the new id without asking the cache
    // again.
    tex->id = 0;
    upload(*tex);
  }
  for (auto& w : generated_) {
    if (auto tex = w.lock()) {
      tex->id = 0;
      upload(*tex);
    }
  }
}

int TextureCache::load_count(std::string_view file) const {
  auto it = loads_.find(std::string(file));
  return it == loads_.end() ? 0 : it->second;
}

}  // namespace dusk
