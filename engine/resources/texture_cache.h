#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/ports/renderer.h"
#include "engine/resources/atlas.h"
#include "engine/resources/image.h"
#include "engine/resources/image_index.h"

namespace dusk {

class FileArrivals;
class ImageDecoder;
class Log;

// A texture and what it was made from, so it can be re-created after a context loss.
// An atlas frame (or text drawn into a page's spare area) has no GPU object of its own: it
// draws a rectangle of its page.
struct Texture {
  TextureId id = 0;  // own GPU object; 0 for frames
  int width = 0;     // the image's own pixel size, whatever texture holds it
  int height = 0;
  std::string file;                  // asset name; empty for generated textures
  std::vector<std::uint8_t> pixels;  // kept for generated textures (labels, placeholders)
  bool placeholder = false;          // the file could not be loaded
  bool pending = false;              // being decoded off the main thread; not drawn yet
  std::shared_ptr<Texture> page;     // the atlas page a frame lies on
  int frame_x = 0, frame_y = 0;      // the frame's top-left texel on its page
  int spare_page = -1;               // page number whose spare area holds it (generated)
  std::uint64_t last_used = 0;       // for keeping recently used images within the budget

  TextureId draw_id() const { return page ? page->id : id; }
  bool drawable() const { return page ? !page->pending : !pending; }
  // The corners' texture coordinates in DrawQuad order (the whole texture unless a frame).
  void corner_uv(Vec2 uv[4]) const;
  std::size_t gpu_bytes() const { return id != 0 ? static_cast<std::size_t>(width) * height * 4 : 0; }
};
using TexturePtr = std::shared_ptr<Texture>;

// What a device host lets unused decoded images occupy: the shared page, the last case's page
// and a few backgrounds, so going back and forth between screens decodes nothing again.
inline constexpr double kDeviceTextureBudgetMiB = 12;

// Decodes each image file once and shares it. Named images (loose files, atlas frames) stay
// cached until release_unused(), which keeps the most recently used of those no scene holds
// while they fit in the budget. Images listed in the asset folder's atlas index are drawn from
// their page unless a different loose file of the same name sits in the folder.
class TextureCache {
 public:
  TextureCache(Renderer& renderer, Log& log, std::string assets_dir);
  ~TextureCache();
  TextureCache(const TextureCache&) = delete;
  TextureCache& operator=(const TextureCache&) = delete;

  // Never null: a missing, undecodable or oversized file logs once and gives a placeholder
  // of the size the set's index gives it (64 x 64 when the index does not know it).
  // With the decoding thread on, the size is known at once and the pixels follow.
  TexturePtr get(std::string_view file);
  // A texture from pixels (labels); not cached by name, released with its last user. Small
  // ones go into an atlas page's spare area, so text batches with the images around it.
  TexturePtr create_generated(int width, int height, std::vector<std::uint8_t> rgba);

  // Drops what no scene holds beyond the budget, least recently used first (at each scene swap).
  void release_unused();
  // Re-creates every live texture's GPU object from its source (after a context loss): what
  // scenes hold at once, cached images no scene holds on the worker when it is on.
  void reload_all();

  // How much decoded image memory no scene holds may stay cached; 0 (the default) releases
  // every unused image at once.
  void set_budget_mib(double mib) { budget_bytes_ = static_cast<std::size_t>(mib * 1024 * 1024); }
  // Decode files on the engine's worker thread; their pixels are uploaded by upload_decoded().
  void set_decoding_thread(bool on);
  // How many decoded bytes upload_decoded() sends to the renderer a frame; a bigger image goes
  // a strip of rows a frame and is drawn once whole. A browser's GL blocks the page for tens of
  // milliseconds on a whole atlas page. 0 (the default): every image at once.
  void set_upload_budget_kib(std::size_t kib) { upload_budget_bytes_ = kib * 1024; }
  // Uploads what the worker has finished (the director calls it at the start of each frame).
  void upload_decoded();
  // Waits for the worker and uploads everything (tests, and a host about to take a screenshot).
  void finish_decoding();
  // Images handed out whose pixels are still on the worker (or decoded, not yet uploaded, or
  // their file not here yet).
  std::size_t decoding_count() const;
  // Tests: the worker starts no new file while held (finish_decoding still completes).
  void hold_decoding(bool held);

  // Files that reach the folder while the game runs; null (the default) when every file is
  // there from the start. With the decoding thread on, an image whose file is on its way is
  // laid out at the size the set's index gives it and stays undrawn until the file arrives;
  // finish_decoding() does not wait for it.
  void set_file_arrivals(FileArrivals* arrivals) { arrivals_ = arrivals; }
  // The host has put `file` in the folder: images waiting for it go to the worker.
  void file_arrived(const std::string& file);
  // The host cannot get `file`: images waiting for it are drawn as placeholders (a page's
  // frames load as loose files), logged as any file that cannot be loaded.
  void file_failed(const std::string& file, const std::string& why);
  // How many files on their way an image a scene holds waits for (an image only the cache
  // keeps does not count). A host may hold the game while a screen waits for its files.
  std::size_t files_awaited_in_use() const;

  std::size_t cached_count() const { return named_.size(); }
  // Decoded bytes of every cached or live named image and page.
  std::size_t cached_bytes() const;
  // How many times a file has been read from disk since start (tests, benchmarks).
  int load_count(std::string_view file) const;
  const std::string& assets_dir() const { return assets_dir_; }
  std::string path_of(std::string_view file) const;
  bool has_atlas() const { return atlas_.has_value(); }
  // What one image may cost: the renderer's texture limit and a total pixel budget.
  ImageLimits image_limits() const;
  const ImageSizeIndex& size_index() const { return sizes_; }

 private:
  void upload(Texture& t);
  // Reads `tex`'s file again on the worker; its pixels upload when they arrive.
  void redecode_on_worker(const TexturePtr& tex);
  // Loads the named file into `t`, or says why it cannot.
  bool load_file(Texture& t, std::string* error);
  void upload_pixels(Texture& t, const std::uint8_t* rgba);
  // Marks `t` a placeholder (logged once per file) and uploads the checkerboard.
  void give_placeholder(Texture& t, const std::string& error);
  TexturePtr make_shared_texture(Texture t);
  void load_atlas();
  const AtlasFrame* frame_for(const std::string& file);
  // The page's texture, decoded on first use; null when it does not decode (see below).
  TexturePtr page(int number);
  // Decodes page `number` (its slot made) here and now, and uploads it with its spare area's
  // text; false when it does not decode at its indexed size, and is dropped (see below).
  bool decode_page_now(int number);
  // A page that does not decode is not used again: its frames load as the loose files they
  // were packed from, as with every other atlas fault, and text leaves its spare area.
  void drop_broken_page(int number, const std::string& error);
  void blit_spares(int page_number);
  void upload_spare(const Texture& t);
  void cancel_unwanted_decodes();
  // True when `file` is on its way to the folder and the worker is there to decode it later.
  bool arriving(const std::string& file) const;
  // `tex` waits for its file, which the host is asked for ahead of the rest.
  void await_file(const TexturePtr& tex);
  // The images still waiting for `file`, which no longer wait once taken.
  std::vector<TexturePtr> take_waiting(const std::string& file);
  // Takes what the worker has finished. `whole`: uploaded at once when nothing waits before
  // them; otherwise they join the upload queue.
  void take_decoded(bool whole);
  // Sends queued decoded images to the renderer, at most `budget` bytes (at least one strip).
  void upload_strips(std::size_t budget);
  // The texture is whole: drawable from now on, and a page gets the text of its spare area.
  void finish_upload(const TexturePtr& tex);

  Renderer& renderer_;
  Log& log_;
  std::string assets_dir_;
  ImageSizeIndex sizes_;
  std::unordered_map<std::string, TexturePtr> named_;
  std::vector<std::weak_ptr<Texture>> generated_;
  std::unordered_map<std::string, int> loads_;
  std::set<std::string> reported_;  // bad files are logged once per run
  std::shared_ptr<bool> alive_;     // lets textures outliving the cache skip their GPU release

  bool atlas_loaded_ = false;
  std::optional<AtlasIndex> atlas_;
  std::vector<TexturePtr> pages_;  // by page number; null until first used
  std::unordered_map<int, std::shared_ptr<SpareAllocator>> spares_;
  std::set<int> broken_pages_;
  // The size of each loose file beside the pages that bears a frame's name, read once from
  // the folder's listing when the index is read (one listing, not a check per image).
  std::unordered_map<std::string, std::uintmax_t> loose_bytes_;

  std::size_t budget_bytes_ = 0;
  std::uint64_t clock_ = 0;
  std::unique_ptr<ImageDecoder> decoder_;
  std::unordered_map<std::uint64_t, std::weak_ptr<Texture>> decoding_;
  // Decoded images waiting for the renderer, in the order they arrived; `next_row` rows of the
  // front one are uploaded.
  struct StripUpload {
    std::weak_ptr<Texture> tex;
    Image image;
    int next_row = 0;
  };
  std::deque<StripUpload> strips_;
  std::size_t upload_budget_bytes_ = 0;
  FileArrivals* arrivals_ = nullptr;
  // By file: the images (a page, or a loose file's texture) waiting for it to arrive.
  std::unordered_map<std::string, std::vector<std::weak_ptr<Texture>>> awaiting_;
};

}  // namespace dusk
