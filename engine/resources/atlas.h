#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace dusk {

// The asset generator packs small images into a few large pages so a screen draws from one or
// two textures; "atlas.index" beside them says where each image lies. Images keep their own
// pixel sizes: a frame is the same picture, only its texture is shared.
//
//   page FILE WIDTH HEIGHT            a page image; later lines refer to pages by number
//   frame NAME PAGE X Y W H BYTES     NAME's pixels at (X, Y) of the page; BYTES is the size of
//                                     the loose file it was packed from
//   spare PAGE X Y W H                left empty for textures made at run time (text)
//
// Coordinates are pixels from the page's top-left corner. `#` starts a comment line.
struct AtlasFrame {
  int page = 0;
  int x = 0, y = 0, width = 0, height = 0;
  std::uintmax_t file_bytes = 0;
};
struct AtlasPage {
  std::string file;
  int width = 0, height = 0;
};
struct AtlasSpare {
  int page = 0;
  int x = 0, y = 0, width = 0, height = 0;
};
struct AtlasIndex {
  std::vector<AtlasPage> pages;
  std::unordered_map<std::string, AtlasFrame> frames;
  std::vector<AtlasSpare> spares;
};

inline constexpr std::string_view kAtlasIndexFile = "atlas.index";

// Every frame must lie inside its page; any malformed line rejects the whole index.
std::optional<AtlasIndex> parse_atlas_index(std::string_view text, std::string* error);
std::string format_atlas_index(const AtlasIndex& index);

// Hands out rectangles of a spare area in rows of fixed heights and takes them back, for the
// short-lived textures of changing text. First fit within a row; freed spans merge again.
class SpareAllocator {
 public:
  struct Rect {
    int x = 0, y = 0, width = 0, height = 0;
  };
  SpareAllocator() = default;
  SpareAllocator(int x, int y, int width, int height, int row_height);

  // Nullopt when no row is tall enough or none has the width free.
  std::optional<Rect> allocate(int width, int height);
  void release(const Rect& r);
  int free_pixels() const;

 private:
  struct Span {
    int x, width;
  };
  struct Row {
    int y, height;
    std::vector<Span> free;  // sorted by x, never touching
  };
  std::vector<Row> rows_;
};

}  // namespace dusk
