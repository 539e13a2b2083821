/*
 * Shows one cached image as a quad sized by its texture.
 */
#include "engine/sprite.h"

#include "engine/director.h"

namespace dusk {

Sprite::Sprite(Director& director, std::string_view file) : Node(director) { set_image(file); }

void Sprite::set_image(std::string_view file) {
  file_ = std::string(file);
  // Dereferenced unchecked on the next line: get() gives a placeholder with a usable size when the
  // file cannot be loaded.
  texture_ = director().textures().get(file);
  set_content_size({static_cast<float>(texture_->width), static_cast<float>(texture_->height)});
}

void Sprite::draw_self(Renderer& renderer, const Affine& world) const {
  const Rect local{{0, 0}, content_size()};
  if (renderer.culls(world, local)) return;
  renderer.draw(make_quad(world, local, texture_->id, color(), opacity()));
}

}  // namespace dusk
