#include "engine/texture_cache.h"

#include <algorithm>

#include "engine/image.h"
#include "engine/log.h"

namespace dusk {

TextureCache::TextureCache(Renderer& renderer, Log& log, std::string assets_dir)
    : renderer_(renderer), log_(log), assets_dir_(std::move(assets_dir)), alive_(std::make_shared<bool>(true)) {}

TextureCache::~TextureCache() {
  named_.clear();
  *alive_ = false;
}

std::string TextureCache::path_of(std::string_view file) const {
  if (assets_dir_.empty()) return std::string(file);
  std::string p = assets_dir_;
  if (p.back() != '/') p += '/';
  p += file;
  return p;
}

TexturePtr TextureCache::make_shared_texture(Texture t) {
  Renderer* renderer = &renderer_;
  std::weak_ptr<bool> alive = alive_;
  return TexturePtr(new Texture(std::move(t)), [renderer, alive](Texture* tex) {
    auto a = alive.lock();
    if (a && *a && tex->id != 0) renderer->destroy_texture(tex->id);
    delete tex;
  });
}

void TextureCache::upload(Texture& t) {
  const std::string path = t.file.empty() ? std::string() : path_of(t.file);
  if (!t.file.empty() && !t.placeholder) {
    ++loads_[t.file];
    std::string error;
    if (renderer_.wants_pixels()) {
      if (auto img = decode_image_file(path, &error)) {
        t.width = img->width;
        t.height = img->height;
        t.id = renderer_.create_texture(t.width, t.height, img->rgba.data());
        return;
      }
    } else if (read_png_size(path, &t.width, &t.height, &error)) {
      t.id = renderer_.create_texture(t.width, t.height, nullptr);
      return;
    }
    if (reported_.insert(t.file).second) {
      log_format(log_, "image: cannot load \"%s\" (%s); drawing a 64x64 placeholder", t.file.c_str(),
                 error.c_str());
    }
    t.placeholder = true;
  }
  if (t.placeholder) {
    Image img = placeholder_image();
    t.width = img.width;
    t.height = img.height;
    t.id = renderer_.create_texture(img.width, img.height, renderer_.wants_pixels() ? img.rgba.data() : nullptr);
    return;
  }
  t.id = renderer_.create_texture(t.width, t.height, t.pixels.empty() ? nullptr : t.pixels.data());
}

TexturePtr TextureCache::get(std::string_view file) {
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
  generated_.erase(std::remove_if(generated_.begin(), generated_.end(), [](auto& w) { return w.expired(); }),
                   generated_.end());
  generated_.push_back(p);
  return p;
}

void TextureCache::release_unused() {
  for (auto it = named_.begin(); it != named_.end();) {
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
