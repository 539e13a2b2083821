#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/resources/texture_cache.h"
#include "engine/scene/node.h"

namespace dusk {

// One line of TrueType text, drawn white and tinted by the node colour. Its content size is
// the text's measured size; the texture is re-rendered when the text changes.
class Label : public Node {
 public:
  Label(Director& director, std::string_view text, std::string_view font, float size);
  static std::unique_ptr<Label> create(Director& director, std::string_view text, std::string_view font, float size) {
    return std::make_unique<Label>(director, text, font, size);
  }

  void set_string(std::string_view text);
  const std::string& string() const { return text_; }
  const std::string& font_name() const { return font_; }
  float font_size() const { return size_; }
  const Texture& texture() const { return *texture_; }

  std::string describe() const override { return "text=\"" + text_ + "\""; }

 protected:
  void draw_self(Renderer& renderer, const Affine& world) const override;

 private:
  void rebuild();

  std::string text_;
  std::string font_;
  float size_;
  TexturePtr texture_;
};

}  // namespace dusk
