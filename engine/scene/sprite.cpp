/*
 * Shows one cached image as a quad in the node's local space, with the texture's pixel size as the
 * node's content size.
 */
#include "engine/scene/sprite.h"

#include "engine/scene/director.h"

namespace dusk {

Sprite::Sprite(Director& director, std::string_view file) : Node(director) { set_image(file); }

void Sprite::set_image(std::string_view file) {
  file_ = std::string(file);
  texture_ = director().textures().get(file);
  set_content_size({static_cast<float>(texture_->width), static_cast<float>(texture_->height)});
}

void Sprite::draw_self(Renderer& renderer, const Affine& world) const {
  const Rect local{{0, 0}, content_size()};
  if (renderer.culls(world, local)) return;
  const Texture& t = *texture_;
  if (!t.drawable()) return;  // its pixels are still being decoded
  DrawQuad q = make_quad(world, local, t.draw_id(), color(), opacity());
  // Takes the corner coordinates from the texture, so it has to run before the quad is submitted.
  t.corner_uv(q.uv);
  renderer.draw(q);
}

}  // namespace dusk
