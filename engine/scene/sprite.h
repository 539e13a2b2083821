#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/resources/texture_cache.h"
#include "engine/scene/node.h"

namespace dusk {

// A node showing one image; its content size is the image's pixel size.
class Sprite : public Node {
 public:
  Sprite(Director& director, std::string_view file);
  static std::unique_ptr<Sprite> create(Director& director, std::string_view file) {
    return std::make_unique<Sprite>(director, file);
  }

  // Swaps the image; the content size follows the new image.
  void set_image(std::string_view file);
  const std::string& image() const { return file_; }
  const Texture& texture() const { return *texture_; }

  std::string describe() const override { return "image=" + file_; }

 protected:
  void draw_self(Renderer& renderer, const Affine& world) const override;

 private:
  std::string file_;
  TexturePtr texture_;
};

}  // namespace dusk
