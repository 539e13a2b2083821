#include "engine/resources/texture_cache.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>

#include "engine/ports/file_arrivals.h"
#include "engine/ports/log.h"
#include "engine/resources/image.h"
#include "engine/resources/image_decoder.h"
#include "engine/resources/read_file.h"

namespace dusk {

namespace {

// Text is drawn into a page's spare area in rows this tall (the game's labels are 30-44 pt).
constexpr int kSpareRowHeight = 56;

std::size_t image_bytes(const Texture& t) { return static_cast<std::size_t>(t.width) * t.height * 4; }

constexpr std::size_t kAll = std::numeric_limits<std::size_t>::max();  // an upload budget without limit

}  // namespace

void Texture::corner_uv(Vec2 uv[4]) const {
  if (!page || page->width <= 0 || page->height <= 0) {
    uv[0] = {0, 1};
    uv[1] = {1, 1};
    uv[2] = {0, 0};
    uv[3] = {1, 0};
    return;
  }
  const float pw = static_cast<float>(page->width), ph = static_cast<float>(page->height);
  const float u0 = static_cast<float>(frame_x) / pw, u1 = static_cast<float>(frame_x + width) / pw;
  const float v0 = static_cast<float>(frame_y) / ph, v1 = static_cast<float>(frame_y + height) / ph;
  uv[0] = {u0, v1};
  uv[1] = {u1, v1};
  uv[2] = {u0, v0};
  uv[3] = {u1, v0};
}

TextureCache::TextureCache(Renderer& renderer, Log& log, std::string assets_dir)
    : renderer_(renderer), log_(log), assets_dir_(std::move(assets_dir)), alive_(std::make_shared<bool>(true)) {
  // Read at start, before any image can fail. The renderer may have no context yet, so the
  // index is held to the default limits rather than the backend's.
  std::vector<std::string> problems;
  sizes_ = ImageSizeIndex::load(path_of(kImageSizeIndexFile), ImageLimits{}, &problems);
  if (!problems.empty()) {
    log_format(log_, "image: the size index \"%.*s\" has %zu bad line(s), skipped (first: %s)",
               static_cast<int>(kImageSizeIndexFile.size()), kImageSizeIndexFile.data(), problems.size(),
               printable(problems.front()).c_str());
  }
}

TextureCache::~TextureCache() {
  decoder_.reset();
  named_.clear();
  pages_.clear();
  *alive_ = false;
}

std::string TextureCache::path_of(std::string_view file) const {
  if (assets_dir_.empty()) return std::string(file);
  std::string p = assets_dir_;
  if (p.back() != '/') p += '/';
  p += file;
  return p;
}

TexturePtr TextureCache::make_shared_texture(Texture t) {
  Renderer* renderer = &renderer_;
  std::weak_ptr<bool> alive = alive_;
  std::weak_ptr<SpareAllocator> spare;
  if (t.spare_page >= 0) spare = spares_[t.spare_page];
  return TexturePtr(new Texture(std::move(t)), [renderer, alive, spare](Texture* tex) {
    auto a = alive.lock();
    if (a && *a) {
      if (tex->id != 0) renderer->destroy_texture(tex->id);
      // A spare rectangle goes back with its 1-texel border.
      if (auto s = spare.lock()) s->release({tex->frame_x - 1, tex->frame_y - 1, tex->width + 2, tex->height + 2});
    }
    delete tex;
  });
}

ImageLimits TextureCache::image_limits() const {
  ImageLimits limits;
  if (const int side = renderer_.max_texture_size(); side > 0) limits.max_side = side;
  return limits;
}

void TextureCache::give_placeholder(Texture& t, const std::string& error) {
  t.placeholder = true;
  t.pending = false;
  t.width = t.height = 64;
  if (const ImageSize* s = sizes_.find(t.file)) {
    t.width = s->width;
    t.height = s->height;
  }
  if (reported_.insert(t.file).second) {
    log_format(log_, "image: cannot load \"%s\" (%s); drawing a %dx%d placeholder", printable(t.file).c_str(),
               printable(error).c_str(), t.width, t.height);
  }
  upload(t);
}

void TextureCache::upload_pixels(Texture& t, const std::uint8_t* rgba) {
  t.id = renderer_.create_texture(t.width, t.height, rgba);
  t.pending = false;
}

bool TextureCache::load_file(Texture& t, std::string* error) {
  const std::string path = path_of(t.file);
  const ImageLimits limits = image_limits();
  ++loads_[t.file];
  if (renderer_.wants_pixels()) {
    auto img = decode_image_file(path, limits, error);
    if (!img) return false;
    t.width = img->width;
    t.height = img->height;
    upload_pixels(t, img->rgba.data());
    return true;
  }
  // Sizes only, but held to the same limits, so both paths refuse the same files.
  int w = 0, h = 0;
  if (!read_png_size(path, &w, &h, error)) return false;
  if (auto too_big = check_image_size(w, h, limits)) {
    *error = *too_big;
    return false;
  }
  t.width = w;
  t.height = h;
  upload_pixels(t, nullptr);
  return true;
}

void TextureCache::upload(Texture& t) {
  if (!t.file.empty() && !t.placeholder) {
    std::string error;
    if (load_file(t, &error)) return;
    give_placeholder(t, error);
    return;
  }
  if (t.placeholder) {
    // Kept at the size the image should have, across context losses too.
    if (renderer_.wants_pixels()) {
      const Image img = placeholder_image(t.width, t.height);
      t.id = renderer_.create_texture(img.width, img.height, img.rgba.data());
    } else {
      t.id = renderer_.create_texture(t.width, t.height, nullptr);
    }
    return;
  }
  upload_pixels(t, t.pixels.empty() ? nullptr : t.pixels.data());
}

// ---- the atlas

void TextureCache::load_atlas() {
  if (atlas_loaded_) return;
  atlas_loaded_ = true;
  // Far above any index we write (ours is a few KB).
  constexpr std::size_t kMaxIndexBytes = std::size_t{1} << 20;
  std::string text, error;
  const ReadStatus read = read_regular_file(path_of(kAtlasIndexFile), kMaxIndexBytes, &text, &error);
  if (read == ReadStatus::kMissing) return;  // a folder of loose images only
  std::optional<AtlasIndex> index;
  if (read == ReadStatus::kOk) index = parse_atlas_index(text, &error);
  for (std::size_t i = 0; index && i < index->pages.size(); ++i) {
    const AtlasPage& p = index->pages[i];
    if (arriving(p.file)) continue;  // its decoded size is checked against the index when it comes
    int w = 0, h = 0;
    std::string why;
    if (!read_png_size(path_of(p.file), &w, &h, &why)) {
      error = "page \"" + p.file + "\": " + why;
      index.reset();
    } else if (w != p.width || h != p.height) {
      error = "page \"" + p.file + "\" is " + std::to_string(w) + "x" + std::to_string(h) + ", not " +
              std::to_string(p.width) + "x" + std::to_string(p.height);
      index.reset();
    }
  }
  if (!index) {
    log_format(log_, "atlas: cannot use \"%.*s\" (%s); loading every image as a loose file",
               static_cast<int>(kAtlasIndexFile.size()), kAtlasIndexFile.data(), error.c_str());
    return;
  }
  atlas_ = std::move(index);
  pages_.resize(atlas_->pages.size());
  std::error_code ec;
  for (std::filesystem::directory_iterator it(assets_dir_.empty() ? "." : assets_dir_, ec), end; !ec && it != end;
       it.increment(ec)) {
    const std::string name = it->path().filename().string();
    std::error_code entry;  // one odd entry does not end the listing
    if (!atlas_->frames.contains(name) || !it->is_regular_file(entry)) continue;
    if (const std::uintmax_t bytes = it->file_size(entry); !entry) loose_bytes_.emplace(name, bytes);
  }
  for (const AtlasSpare& s : atlas_->spares) {
    if (!spares_.contains(s.page))
      spares_[s.page] = std::make_shared<SpareAllocator>(s.x, s.y, s.width, s.height, kSpareRowHeight);
  }
}

const AtlasFrame* TextureCache::frame_for(const std::string& file) {
  load_atlas();
  if (!atlas_) return nullptr;
  const auto it = atlas_->frames.find(file);
  if (it == atlas_->frames.end() || broken_pages_.contains(it->second.page)) return nullptr;
  // A loose file that is not the one packed (a studio's own art under the name) wins.
  const auto loose = loose_bytes_.find(file);
  return loose != loose_bytes_.end() && loose->second != it->second.file_bytes ? nullptr : &it->second;
}

TexturePtr TextureCache::page(int number) {
  TexturePtr& slot = pages_[static_cast<std::size_t>(number)];
  if (!slot) {
    const AtlasPage& p = atlas_->pages[static_cast<std::size_t>(number)];
    Texture t;
    t.file = p.file;
    t.width = p.width;
    t.height = p.height;
    if (arriving(p.file)) {
      t.pending = true;
      slot = make_shared_texture(std::move(t));
      await_file(slot);
    } else if (decoder_ && renderer_.wants_pixels()) {
      ++loads_[p.file];
      t.pending = true;
      slot = make_shared_texture(std::move(t));
      decoding_[decoder_->submit(path_of(p.file), image_limits())] = slot;
    } else {
      ++loads_[p.file];
      slot = make_shared_texture(std::move(t));
      if (!decode_page_now(number)) return nullptr;
    }
  }
  slot->last_used = ++clock_;
  return slot;
}

bool TextureCache::decode_page_now(int number) {
  Texture& t = *pages_[static_cast<std::size_t>(number)];
  std::optional<Image> img;
  std::string error;
  if (renderer_.wants_pixels() && !t.placeholder) {
    img = decode_image_file(path_of(t.file), image_limits(), &error);
    if (img && (img->width != t.width || img->height != t.height)) {
      img.reset();
      error = "its pixels are not the size it was laid out at";
    }
  }
  if (renderer_.wants_pixels() && !img) {
    drop_broken_page(number, error);
    return false;
  }
  upload_pixels(t, img ? img->rgba.data() : nullptr);
  blit_spares(number);
  return true;
}

void TextureCache::drop_broken_page(int number, const std::string& error) {
  TexturePtr broken = std::move(pages_[static_cast<std::size_t>(number)]);
  log_format(log_, "atlas: cannot decode page \"%s\" (%s); its images load as loose files", broken->file.c_str(),
             error.c_str());
  broken_pages_.insert(number);
  // What already points at the page is read again from its own file, in place, so every
  // sprite holding it draws the loose image from now on.
  for (auto& [name, tex] : named_) {
    if (tex->page != broken) continue;
    tex->page.reset();
    tex->frame_x = tex->frame_y = 0;
    ++loads_[name];
    upload(*tex);
  }
  for (auto& weak : generated_) {
    if (auto tex = weak.lock(); tex && tex->spare_page == number) {
      tex->spare_page = -1;
      tex->page.reset();
      tex->frame_x = tex->frame_y = 0;
      upload(*tex);
    }
  }
}

void TextureCache::upload_spare(const Texture& t) {
  if (!renderer_.wants_pixels() || !t.page || t.page->pending || t.page->id == 0 || t.page->placeholder) return;
  // The text with a transparent border of its own, so filtering never reaches a neighbour.
  const int w = t.width + 2, h = t.height + 2;
  std::vector<std::uint8_t> framed(static_cast<std::size_t>(w) * h * 4, 0);
  if (t.pixels.size() == image_bytes(t)) {
    for (int y = 0; y < t.height; ++y)
      std::copy_n(t.pixels.begin() + static_cast<std::ptrdiff_t>(y) * t.width * 4, t.width * 4,
                  framed.begin() + (static_cast<std::ptrdiff_t>(y + 1) * w + 1) * 4);
  }
  renderer_.update_texture(t.page->id, t.frame_x - 1, t.frame_y - 1, w, h, framed.data());
}

void TextureCache::blit_spares(int page_number) {
  for (auto& weak : generated_)
    if (auto tex = weak.lock(); tex && tex->spare_page == page_number) upload_spare(*tex);
}

// ---- what scenes ask for

TexturePtr TextureCache::get(std::string_view file) {
  std::string key(file);
  if (auto it = named_.find(key); it != named_.end()) {
    it->second->last_used = ++clock_;
    if (it->second->page) it->second->page->last_used = clock_;
    return it->second;
  }
  Texture t;
  t.file = key;
  TexturePtr p;
  const AtlasFrame* f = frame_for(key);
  if (f && (t.page = page(f->page))) {
    t.width = f->width;
    t.height = f->height;
    t.frame_x = f->x;
    t.frame_y = f->y;
    p = make_shared_texture(std::move(t));
  } else if (const ImageSize* indexed = sizes_.find(key);
             indexed && arriving(key) && !check_image_size(indexed->width, indexed->height, image_limits())) {
    // Not here yet: laid out at the size it was made at, drawn once it has come.
    t.width = indexed->width;
    t.height = indexed->height;
    t.pending = true;
    p = make_shared_texture(std::move(t));
    await_file(p);
  } else if (decoder_ && renderer_.wants_pixels()) {
    // The size now, from the header, so the scene lays out at once; the pixels follow.
    ++loads_[key];
    std::string error;
    std::optional<std::string> too_big;
    if (read_png_size(path_of(key), &t.width, &t.height, &error) &&
        !(too_big = check_image_size(t.width, t.height, image_limits()))) {
      t.pending = true;
      p = make_shared_texture(std::move(t));
      decoding_[decoder_->submit(path_of(key), image_limits())] = p;
    } else {
      give_placeholder(t, too_big ? *too_big : error);
      p = make_shared_texture(std::move(t));
    }
  } else {
    upload(t);
    p = make_shared_texture(std::move(t));
  }
  p->last_used = ++clock_;
  named_.emplace(std::move(key), p);
  return p;
}

TexturePtr TextureCache::create_generated(int width, int height, std::vector<std::uint8_t> rgba) {
  Texture t;
  t.width = width;
  t.height = height;
  t.pixels = std::move(rgba);
  generated_.erase(std::remove_if(generated_.begin(), generated_.end(), [](auto& w) { return w.expired(); }),
                   generated_.end());
  load_atlas();
  for (auto& [number, spare] : spares_) {
    if (broken_pages_.contains(number)) continue;
    TexturePtr on = page(number);
    if (!on) continue;
    const auto r = spare->allocate(width + 2, height + 2);
    if (!r) continue;
    t.spare_page = number;
    t.frame_x = r->x + 1;
    t.frame_y = r->y + 1;
    t.page = std::move(on);
    TexturePtr p = make_shared_texture(std::move(t));
    upload_spare(*p);
    generated_.push_back(p);
    return p;
  }
  upload(t);
  TexturePtr p = make_shared_texture(std::move(t));
  generated_.push_back(p);
  return p;
}

// ---- the worker's results

void TextureCache::set_decoding_thread(bool on) {
  if (on && !decoder_) decoder_ = std::make_unique<ImageDecoder>();
  if (!on && decoder_) {
    finish_decoding();
    decoder_.reset();
  }
}

void TextureCache::upload_decoded() {
  if (!decoder_) return;
  const bool whole = upload_budget_bytes_ == 0;
  if (!decoding_.empty()) take_decoded(whole);
  if (!strips_.empty()) upload_strips(whole ? kAll : upload_budget_bytes_);
}

void TextureCache::take_decoded(bool whole) {
  for (ImageDecoder::Result& r : decoder_->take_finished()) {
    const auto it = decoding_.find(r.ticket);
    if (it == decoding_.end()) continue;
    TexturePtr tex = it->second.lock();
    decoding_.erase(it);
    if (!tex || !tex->pending) continue;  // dropped meanwhile, or rebuilt by a context restore
    const auto page_it = std::find(pages_.begin(), pages_.end(), tex);
    const bool is_page = page_it != pages_.end();
    if (r.image && r.image->width == tex->width && r.image->height == tex->height) {
      if (whole && strips_.empty()) {
        upload_pixels(*tex, r.image->rgba.data());
        if (is_page) blit_spares(static_cast<int>(page_it - pages_.begin()));
      } else {
        // Uploaded in arrival order, within the frame's budget; pending until whole.
        strips_.push_back({tex, std::move(*r.image), 0});
      }
      continue;
    }
    if (r.image) r.error = "its pixels are not the size it was laid out at";
    if (is_page) {
      drop_broken_page(static_cast<int>(page_it - pages_.begin()), r.error);
      continue;
    }
    give_placeholder(*tex, r.error);
  }
}

void TextureCache::upload_strips(std::size_t budget) {
  bool sent = false;
  while (!strips_.empty()) {
    StripUpload& s = strips_.front();
    const TexturePtr tex = s.tex.lock();
    if (!tex || !tex->pending) {  // dropped meanwhile, or rebuilt by a context restore
      strips_.pop_front();
      continue;
    }
    const std::size_t row_bytes = static_cast<std::size_t>(s.image.width) * 4;
    const int rows_left = s.image.height - s.next_row;
    // At least one strip a frame, so an image wider than the budget still arrives.
    std::size_t rows = std::min<std::size_t>(static_cast<std::size_t>(rows_left), budget / row_bytes);
    if (rows == 0 && !sent) rows = 1;
    if (rows == 0) return;
    const std::uint8_t* from = s.image.rgba.data() + static_cast<std::size_t>(s.next_row) * row_bytes;
    if (s.next_row == 0 && rows == static_cast<std::size_t>(rows_left)) {
      upload_pixels(*tex, from);
    } else {
      if (s.next_row == 0) tex->id = renderer_.allocate_texture(s.image.width, s.image.height);
      renderer_.update_texture(tex->id, 0, s.next_row, s.image.width, static_cast<int>(rows), from);
    }
    sent = true;
    s.next_row += static_cast<int>(rows);
    budget -= std::min(budget, rows * row_bytes);
    if (s.next_row < s.image.height) return;  // the budget is spent mid-image
    strips_.pop_front();
    finish_upload(tex);
    if (budget == 0) return;
  }
}

void TextureCache::finish_upload(const TexturePtr& tex) {
  tex->pending = false;
  const auto page_it = std::find(pages_.begin(), pages_.end(), tex);
  if (page_it != pages_.end()) blit_spares(static_cast<int>(page_it - pages_.begin()));
}

// ---- files that come later

bool TextureCache::arriving(const std::string& file) const {
  return arrivals_ && decoder_ && renderer_.wants_pixels() && arrivals_->on_its_way(file);
}

void TextureCache::await_file(const TexturePtr& tex) {
  awaiting_[tex->file].push_back(tex);
  arrivals_->wanted(tex->file);
}

std::vector<TexturePtr> TextureCache::take_waiting(const std::string& file) {
  std::vector<TexturePtr> live;
  const auto it = awaiting_.find(file);
  if (it == awaiting_.end()) return live;
  for (const auto& weak : it->second)
    if (TexturePtr tex = weak.lock(); tex && tex->pending) live.push_back(std::move(tex));
  awaiting_.erase(it);
  return live;
}

void TextureCache::file_arrived(const std::string& file) {
  for (const TexturePtr& tex : take_waiting(file)) {
    if (decoder_ && renderer_.wants_pixels()) {
      // Its decoded size is held to the one it was laid out at, as every image on the worker.
      redecode_on_worker(tex);
      continue;
    }
    // The worker was stopped meanwhile: read it here, as every image is then.
    const auto page_it = std::find(pages_.begin(), pages_.end(), tex);
    if (page_it == pages_.end()) {
      tex->pending = false;
      upload(*tex);
      continue;
    }
    ++loads_[tex->file];
    decode_page_now(static_cast<int>(page_it - pages_.begin()));
  }
}

void TextureCache::file_failed(const std::string& file, const std::string& why) {
  for (const TexturePtr& tex : take_waiting(file)) {
    const auto page_it = std::find(pages_.begin(), pages_.end(), tex);
    if (page_it != pages_.end()) {
      drop_broken_page(static_cast<int>(page_it - pages_.begin()), why);
    } else {
      give_placeholder(*tex, why);
    }
  }
}

std::size_t TextureCache::files_awaited_in_use() const {
  // Held by something besides the cache: a sprite, a label on the page, a frame in use.
  const auto in_use = [this](const TexturePtr& tex) {
    if (std::find(pages_.begin(), pages_.end(), tex) == pages_.end()) {
      const auto it = named_.find(tex->file);
      const long cached = it != named_.end() && it->second == tex ? 1 : 0;
      return tex.use_count() - 1 - cached > 0;  // beyond this copy and the cache's
    }
    for (const auto& [name, frame] : named_)
      if (frame->page == tex && frame.use_count() > 1) return true;
    for (const auto& weak : generated_)
      if (const TexturePtr label = weak.lock(); label && label->page == tex) return true;
    return false;
  };
  std::size_t files = 0;
  for (const auto& [file, waiting] : awaiting_) {
    files += std::any_of(waiting.begin(), waiting.end(), [&](const std::weak_ptr<Texture>& weak) {
      const TexturePtr tex = weak.lock();
      return tex && in_use(tex);
    });
  }
  return files;
}

std::size_t TextureCache::decoding_count() const {
  std::size_t n = decoding_.size() + strips_.size();
  for (const auto& [file, waiting] : awaiting_)
    for (const auto& weak : waiting) n += weak.expired() ? 0 : 1;
  return n;
}

void TextureCache::hold_decoding(bool held) {
  if (decoder_) decoder_->set_held(held);
}

void TextureCache::finish_decoding() {
  if (!decoder_) return;
  decoder_->wait_idle();
  upload_strips(kAll);  // what arrived earlier goes first
  take_decoded(true);
}

// ---- memory

void TextureCache::release_unused() {
  // Frames cost nothing of their own; what stays or goes is their page.
  std::erase_if(named_, [](const auto& kv) { return kv.second->page && kv.second.use_count() == 1; });
  struct Candidate {
    std::uint64_t used;
    std::size_t bytes;
    const std::string* name;  // a loose image, or null for page `page`
    std::size_t page;
  };
  std::vector<Candidate> unused;
  std::size_t total = 0;
  for (const auto& [name, tex] : named_) {
    if (tex.use_count() != 1) continue;
    unused.push_back({tex->last_used, image_bytes(*tex), &name, 0});
    total += unused.back().bytes;
  }
  for (std::size_t i = 0; i < pages_.size(); ++i) {
    if (!pages_[i] || pages_[i].use_count() != 1) continue;
    unused.push_back({pages_[i]->last_used, image_bytes(*pages_[i]), nullptr, i});
    total += unused.back().bytes;
  }
  std::sort(unused.begin(), unused.end(), [](const Candidate& a, const Candidate& b) { return a.used < b.used; });
  std::vector<std::string> drop;
  for (const Candidate& c : unused) {
    if (total <= budget_bytes_) break;
    total -= c.bytes;
    if (c.name) {
      drop.push_back(*c.name);
    } else {
      pages_[c.page].reset();
    }
  }
  for (const std::string& name : drop) named_.erase(name);
  cancel_unwanted_decodes();
}

void TextureCache::cancel_unwanted_decodes() {
  // Decoded images of a screen that is gone are not uploaded, and their pixels go at once.
  std::erase_if(strips_, [](const StripUpload& s) { return s.tex.expired(); });
  // Nor is one whose file comes later: the file still arrives, and nothing waits for it.
  for (auto it = awaiting_.begin(); it != awaiting_.end();) {
    std::erase_if(it->second, [](const std::weak_ptr<Texture>& w) { return w.expired(); });
    it = it->second.empty() ? awaiting_.erase(it) : std::next(it);
  }
  if (!decoder_) return;
  // A screen left before its images arrived: the worker skips what no one holds now, so a
  // backlog of gone screens never stands between the next screen and its pixels.
  std::vector<std::uint64_t> gone;
  for (auto it = decoding_.begin(); it != decoding_.end();) {
    if (it->second.expired()) {
      gone.push_back(it->first);
      it = decoding_.erase(it);
    } else {
      ++it;
    }
  }
  if (!gone.empty()) decoder_->cancel(gone);
}

std::size_t TextureCache::cached_bytes() const {
  std::size_t total = 0;
  for (const auto& [name, tex] : named_)
    if (!tex->page) total += image_bytes(*tex);
  for (const TexturePtr& p : pages_)
    if (p) total += image_bytes(*p);
  return total;
}

void TextureCache::redecode_on_worker(const TexturePtr& tex) {
  tex->pending = true;
  ++loads_[tex->file];
  decoding_[decoder_->submit(path_of(tex->file), image_limits())] = tex;
}

void TextureCache::reload_all() {
  // The old GPU names died with the context: forget them without deleting. What a scene
  // shows is decoded again at once, so the first frame after the restore is whole; with the
  // worker on, cached images no scene holds go back to it and upload when they arrive, as do
  // images that were still on it.
  const bool worker = decoder_ && renderer_.wants_pixels();
  // Images part-way to the old context start again in the new one, from the pixels kept.
  for (StripUpload& s : strips_) {
    s.next_row = 0;
    if (auto tex = s.tex.lock()) tex->id = 0;
  }
  std::vector<bool> page_shown(pages_.size(), false);
  for (const auto& [name, tex] : named_) {
    if (!tex->page || tex.use_count() == 1) continue;
    const auto it = std::find(pages_.begin(), pages_.end(), tex->page);
    if (it != pages_.end()) page_shown[static_cast<std::size_t>(it - pages_.begin())] = true;
  }
  for (auto& w : generated_) {
    if (auto tex = w.lock();
        tex && tex->spare_page >= 0 && static_cast<std::size_t>(tex->spare_page) < page_shown.size())
      page_shown[static_cast<std::size_t>(tex->spare_page)] = true;
  }
  for (auto& [name, tex] : named_) {
    if (tex->page || tex->pending) continue;
    tex->id = 0;
    if (worker && !tex->placeholder && tex.use_count() == 1) {
      redecode_on_worker(tex);
    } else {
      upload(*tex);
    }
  }
  for (std::size_t i = 0; i < pages_.size(); ++i) {
    if (!pages_[i] || pages_[i]->pending) continue;
    if (worker && !pages_[i]->placeholder && !page_shown[i]) {
      pages_[i]->id = 0;
      redecode_on_worker(pages_[i]);
      continue;
    }
    // Re-decoded in place, so every frame keeps pointing at the same page object.
    pages_[i]->id = 0;
    decode_page_now(static_cast<int>(i));
  }
  for (auto& w : generated_) {
    if (auto tex = w.lock(); tex && tex->spare_page < 0) {
      tex->id = 0;
      upload(*tex);
    }
  }
}

int TextureCache::load_count(std::string_view file) const {
  auto it = loads_.find(std::string(file));
  return it == loads_.end() ? 0 : it->second;
}

}  // namespace dusk
