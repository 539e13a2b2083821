/*
 * Sorts the manifest's small images into groups, lays each group out on pages of its own, copies
 * the pixels across and writes the pages and their index. Layout works from manifest sizes alone;
 * the loose files are read afterwards, so they must already be in the output folder. An Item's
 * page number indexes the page list, the pixel buffers and the index's page entries alike, so
 * those three keep one order. Page heights must be final before the pixel buffers are allocated.
 */
#include "assets/generator/atlas_pass.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>

#include "assets/generator/output.h"
#include "engine/resources/atlas.h"

namespace dusk::assets {
namespace {

namespace fs = std::filesystem;

// Every ES 2.0 phone in use takes textures this large.
constexpr int kPageSize = 2048;
// Images this large (backgrounds, full panels) stay loose files.
constexpr int kMaxPackedArea = 512 * 384;
// Room for run-time text on the shared page: eight rows of the engine's spare-area height.
constexpr int kSpareHeight = 8 * 56;

// Points into the caller's manifest, which must stay alive and unmoved while items are in use. The
// page is -1 until pack() places the item; x and y then give the image's own corner, inside its
// border.
struct Item {
  const AssetEntry* entry;
  int group;
  int page = -1, x = 0, y = 0;
};

// "case-3-level-1-obb-4.png" belongs to case 3; "case-3.png" (its card on the case screen)
// and everything else to the shared page.
int group_of(const std::string& name) {
  // The length test comes first because it makes indexes 5 and 6 valid. In "case-3.png" the
  // character at index 6 is a dot, so the name falls through to group 0.
  if (name.size() > 7 && name.starts_with("case-") && name[5] >= '1' && name[5] <= '9' && name[6] == '-')
    return name[5] - '0';
  return 0;
}

// The shelf fields describe the row being filled: its top, its tallest image so far and the next
// free column. The height covers only what has been placed.
struct PageBuild {
  int group;
  int width = kPageSize, height = 0;
  int shelf_y = 0, shelf_h = 0, cursor_x = 0;
};

// Shelf packing, tallest first; each image takes a 1-texel border (its own edge repeated) so
// a scaled sprite's filtering never reads a neighbour.
void pack(std::vector<Item>& items, std::vector<PageBuild>& pages, int group, int reserve_bottom) {
  std::vector<Item*> mine;
  for (Item& it : items)
    if (it.group == group) mine.push_back(&it);
  // Breaking height ties by name makes the layout independent of manifest order, so the same set
  // gives the same pages.
  std::stable_sort(mine.begin(), mine.end(), [](const Item* a, const Item* b) {
    if (a->entry->height != b->entry->height) return a->entry->height > b->entry->height;
    return a->entry->name < b->entry->name;
  });
  int current = -1;
  for (Item* it : mine) {
    const int w = it->entry->width + 2, h = it->entry->height + 2;
    for (;;) {
      if (current < 0) {
        pages.push_back({group});
        current = static_cast<int>(pages.size()) - 1;
      }
      // Looked up again on each pass, since push_back may move the pages and leave an older
      // reference dangling.
      PageBuild& p = pages[static_cast<std::size_t>(current)];
      if (p.cursor_x + w > p.width) {
        p.shelf_y += p.shelf_h;
        p.shelf_h = 0;
        p.cursor_x = 0;
      }
      // With the shared group's reserve of 448 the limit is 1600 rows, so adding the spare area
      // later brings the page to 2048 at most.
      if (p.shelf_y + h > kPageSize - reserve_bottom) {
        current = -1;  // full: a new page of the same group
        continue;
      }
      it->page = current;
      // A 100 x 50 image takes a 102 x 52 cell; placed first it lands at (1, 1), and the next one
      // on that shelf at x = 103.
      it->x = p.cursor_x + 1;
      it->y = p.shelf_y + 1;
      p.cursor_x += w;
      p.shelf_h = std::max(p.shelf_h, h);
      p.height = std::max(p.height, p.shelf_y + p.shelf_h);
      break;
    }
  }
}

void append(void* context, void* data, int size) {
  auto* out = static_cast<std::vector<std::uint8_t>*>(context);
  const auto* bytes = static_cast<const std::uint8_t*>(data);
  out->insert(out->end(), bytes, bytes + size);
}

}  // namespace

bool write_atlas(const fs::path& dir, const std::vector<AssetEntry>& manifest, int* written, std::string* error) {
  std::vector<Item> items;
  for (const AssetEntry& e : manifest) {
    if (e.kind != AssetKind::kImage || e.width * e.height >= kMaxPackedArea) continue;
    items.push_back({&e, group_of(e.name)});
  }
  std::vector<PageBuild> pages;
  std::vector<int> groups;
  for (const Item& it : items)
    if (std::find(groups.begin(), groups.end(), it.group) == groups.end()) groups.push_back(it.group);
  // Ascending order gives the shared group, when there is one, page 0, which the spare-area test
  // below relies on.
  std::sort(groups.begin(), groups.end());
  for (int g : groups) pack(items, pages, g, g == 0 ? kSpareHeight : 0);

  AtlasIndex index;
  for (std::size_t i = 0; i < pages.size(); ++i) {
    PageBuild& p = pages[i];
    if (p.group == 0 && i == 0) {
      index.spares.push_back({0, 0, p.height, kPageSize, kSpareHeight});
      p.height += kSpareHeight;
    }
    // Rounds up to a multiple of four: 1001 becomes 1004, while 2048 stays as it is.
    p.height = (p.height + 3) / 4 * 4;
    index.pages.push_back({"atlas-" + std::to_string(i) + ".png", p.width, p.height});
  }
  std::vector<std::vector<std::uint8_t>> pixels;
  for (const PageBuild& p : pages) pixels.emplace_back(static_cast<std::size_t>(p.width) * p.height * 4, 0);

  for (const Item& it : items) {
    const fs::path file = dir / it.entry->name;
    int w = 0, h = 0, n = 0;
    std::unique_ptr<stbi_uc, void (*)(void*)> img(stbi_load(file.c_str(), &w, &h, &n, 4), stbi_image_free);
    // The cell was reserved from the manifest's size, so an image of another size would be copied
    // over its neighbours or past the buffer.
    if (!img || w != it.entry->width || h != it.entry->height) {
      *error = "atlas: cannot read " + file.string();
      return false;
    }
    std::error_code ec;
    const std::uintmax_t bytes = fs::file_size(file, ec);
    index.frames[it.entry->name] = {it.page, it.x, it.y, w, h, ec ? 0 : bytes};
    const PageBuild& p = pages[static_cast<std::size_t>(it.page)];
    std::vector<std::uint8_t>& dst = pixels[static_cast<std::size_t>(it.page)];
    // Rows -1 .. h and columns -1 .. w, the outermost repeating the image's edge.
    for (int y = -1; y <= h; ++y) {
      const int sy = std::clamp(y, 0, h - 1);
      for (int x = -1; x <= w; ++x) {
        const int sx = std::clamp(x, 0, w - 1);
        std::memcpy(&dst[(static_cast<std::size_t>(it.y + y) * p.width + (it.x + x)) * 4],
                    img.get() + (static_cast<std::size_t>(sy) * w + sx) * 4, 4);
      }
    }
  }

  for (std::size_t i = 0; i < pages.size(); ++i) {
    std::vector<std::uint8_t> png;
    const PageBuild& p = pages[i];
    if (!stbi_write_png_to_func(append, &png, p.width, p.height, 4, pixels[i].data(), p.width * 4)) {
      *error = "atlas: PNG encoding failed for page " + std::to_string(i);
      return false;
    }
    const WriteResult r = write_if_changed(dir / index.pages[i].file, png, error);
    if (r == WriteResult::kFailed) return false;
    if (r == WriteResult::kWritten) ++*written;
  }
  // The index is written after its pages, so a failed page returns before the index is touched.
  const std::string text = format_atlas_index(index);
  const WriteResult r =
      write_if_changed(dir / std::string(kAtlasIndexFile), std::vector<std::uint8_t>(text.begin(), text.end()), error);
  if (r == WriteResult::kWritten) ++*written;
  return r != WriteResult::kFailed;
}

}  // namespace dusk::assets
