#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/geometry.h"
#include "engine/resources/image.h"

namespace dusk {

class Log;

// A TrueType face (stb_truetype), or the built-in fallback face when the file is unusable.
class Font {
 public:
  virtual ~Font() = default;
  // Size of one line of text at `pixel_size` (em height in pixels).
  virtual Size measure(std::string_view text, float pixel_size) const = 0;
  // White text with coverage in alpha, sized as measure() says (rounded up).
  virtual Image render(std::string_view text, float pixel_size) const = 0;
  virtual bool built_in() const = 0;
};

// Loads a face from a .ttf file; null, with the reason in `error`, when the file is missing,
// not a TrueType font, or damaged anywhere the rasteriser would read.
std::unique_ptr<Font> load_truetype_font(const std::string& path, std::string* error);
std::unique_ptr<Font> load_truetype_font(std::vector<unsigned char> data, std::string* error);
// A blocky face that needs no file (stb_easy_font glyphs, scaled).
std::unique_ptr<Font> built_in_font();

// Resolves font names to faces and keeps them. " Arial" (any case, blanks trimmed) resolves
// to Liberation Sans, which has Arial's metrics; a name ending in ".ttf" is a file name.
class FontCache {
 public:
  FontCache(Log& log, std::string assets_dir);
  ~FontCache();
  Font& get(std::string_view name);
  static std::string file_for(std::string_view name);
  // Loads the face every sans name resolves to and draws a line with it once, so the first
  // screen with text does neither in the frame that builds it. A face that cannot be loaded
  // is left to the first get(), which reports it there as before.
  void warm_up();

 private:
  std::string path_of(const std::string& file) const;

  Log& log_;
  std::string assets_dir_;
  std::map<std::string, std::unique_ptr<Font>, std::less<>> fonts_;
};

}  // namespace dusk
