/*
 * Turns a string into one textured quad. The constructor and set_string() both go through
 * rebuild(), which sets the content size and replaces the texture, so draw_self() only has to
 * place what is already there.
 */
#include "engine/scene/label.h"

#include "engine/resources/font.h"
#include "engine/scene/director.h"

namespace dusk {

Label::Label(Director& director, std::string_view text, std::string_view font, float size)
    : Node(director), text_(text), font_(font), size_(size) {
  rebuild();
}

void Label::set_string(std::string_view text) {
  // Equal text returns early, so a caller may set the same string every frame without measuring or
  // creating a texture again.
  if (text == text_) return;
  text_ = std::string(text);
  rebuild();
}

void Label::rebuild() {
  Font& font = director().fonts().get(font_);
  const Size s = font.measure(text_, size_);
  set_content_size(s);
  // Headless renderers need only the size; skip rasterising for them.
  if (director().renderer().wants_pixels()) {
    Image img = font.render(text_, size_);
    texture_ = director().textures().create_generated(img.width, img.height, std::move(img.rgba));
  } else {
    texture_ = director().textures().create_generated(static_cast<int>(s.width), static_cast<int>(s.height), {});
  }
}

void Label::draw_self(Renderer& renderer, const Affine& world) const {
  if (text_.empty()) return;
  const Size s = content_size();
  const float tw = static_cast<float>(texture_->width), th = static_cast<float>(texture_->height);
  // The quad takes the texture's own size; an axis where that is zero falls back to the measured
  // size.
  const Rect local{{0, 0}, {tw > 0 ? tw : s.width, th > 0 ? th : s.height}};
  if (renderer.culls(world, local)) return;
  DrawQuad q = make_quad(world, local, texture_->draw_id(), color(), opacity());
  texture_->corner_uv(q.uv);
  renderer.draw(q);
}

}  // namespace dusk
