#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/resources/image.h"

namespace dusk {

// The pixel size every image of the set was made at, shipped beside the images, so an image
// that is missing or cannot be decoded is replaced by a placeholder of its own size and the
// layout and hit areas built on that size stay as designed.
//
// One image a line: "NAME WIDTH HEIGHT"; '#' starts a comment line.
inline constexpr std::string_view kImageSizeIndexFile = "image-sizes.txt";

struct ImageSize {
  int width = 0;
  int height = 0;
};

class ImageSizeIndex {
 public:
  struct Entry {
    std::string name;
    ImageSize size;
  };

  // Reads the index; a missing file gives an empty index and no problems (a studio's folder
  // may have none). Lines that cannot be read, or sizes over `limits`, are skipped, each
  // named in `problems`.
  static ImageSizeIndex load(const std::string& path, const ImageLimits& limits, std::vector<std::string>* problems);
  static ImageSizeIndex parse(std::string_view text, const ImageLimits& limits, std::vector<std::string>* problems);
  static std::string format(const std::vector<Entry>& entries);

  const ImageSize* find(std::string_view name) const;
  std::size_t size() const { return sizes_.size(); }

 private:
  std::unordered_map<std::string, ImageSize> sizes_;
};

}  // namespace dusk
