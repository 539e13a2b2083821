#include "hosts/headless/host.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace dusk::headless {

HeadlessStore::HeadlessStore(std::string folder) : folder_(std::move(folder)) {
  if (folder_.empty()) return;
  std::ifstream in(folder_ + "/settings.txt");
  std::string line;
  while (std::getline(in, line)) {
    const auto eq = line.find('=');
    if (eq == std::string::npos || eq == 0) continue;
    try {
      values_.insert_or_assign(line.substr(0, eq), std::stoi(line.substr(eq + 1)));
    } catch (const std::exception&) {
      // A damaged line is skipped; the rest of the file still counts.
    }
  }
}

bool HeadlessStore::flush() {
  if (folder_.empty()) return true;
  const std::string path = folder_ + "/settings.txt";
  const std::string tmp = path + ".tmp";
  {
    std::ofstream out(tmp, std::ios::trunc);
    if (!out) return false;
    std::vector<std::pair<std::string, int>> sorted(values_.begin(), values_.end());
    std::sort(sorted.begin(), sorted.end());
    for (auto& [k, v] : sorted) out << k << '=' << v << '\n';
    if (!out.flush()) return false;
  }
  return std::rename(tmp.c_str(), path.c_str()) == 0;
}

HeadlessHost::HeadlessHost(HostOptions options, GameHooks hooks)
    : options_(std::move(options)),
      hooks_(std::move(hooks)),
      trace_([this] { return now(); }),
      renderer_(options_.decode_images),
      audio_(trace_, options_.audio_backend),
      store_(options_.data_dir),
      recording_store_(store_, trace_),
      bridge_(trace_),
      log_(trace_),
      random_(options_.seed),
      surface_w_(options_.width),
      surface_h_(options_.height) {
  trace_.set_stream(options_.trace_out);
  bridge_.set_missing({options_.host_missing.begin(), options_.host_missing.end()});
  director_ = std::make_unique<Director>(
      Services{renderer_, audio_, recording_store_, bridge_, log_, random_, options_.assets_dir});
  director_->on_scene_changed = [this](Scene& s) {
    if (Layer* l = s.layer()) trace_.emit("scene", l->class_name());
  };
}

HeadlessHost::~HeadlessHost() { director_.reset(); }

void HeadlessHost::surface(int width, int height) {
  surface_w_ = width;
  surface_h_ = height;
  if (hooks_.native_init) hooks_.native_init(*director_, width, height);
}

void HeadlessHost::frames(int n) {
  for (int i = 0; i < n; ++i) {
    ++frame_count_;
    // A backgrounded game gets no frames; the clock still runs, as on a phone.
    director_->main_loop(kFrame);
  }
}

void HeadlessHost::wait(double seconds) { frames(static_cast<int>(std::lround(seconds * 60.0))); }

Vec2 HeadlessHost::to_view(float x, float y) const {
  return {x * static_cast<float>(surface_w_) / 1024.0f,
          static_cast<float>(surface_h_) - y * static_cast<float>(surface_h_) / 768.0f};
}

void HeadlessHost::touch(int phase, float x, float y) {
  std::vector<Touch> t{{0, to_view(x, y)}};
  switch (phase) {
    case 0: director_->touches_began(t); break;
    case 1: director_->touches_moved(t); break;
    default: director_->touches_ended(t); break;
  }
}

void HeadlessHost::tap(float x, float y) {
  touch(0, x, y);
  touch(2, x, y);
}
void HeadlessHost::down(float x, float y) { touch(0, x, y); }
void HeadlessHost::move(float x, float y) { touch(1, x, y); }
void HeadlessHost::up(float x, float y) { touch(2, x, y); }
void HeadlessHost::back() { director_->back_key(); }
void HeadlessHost::pause() {
  if (hooks_.on_background) hooks_.on_background(*director_);
}
void HeadlessHost::resume() {
  if (hooks_.on_foreground) hooks_.on_foreground(*director_);
}

Layer* HeadlessHost::layer() const {
  Scene* s = director_->running_scene();
  return s ? s->layer() : nullptr;
}

std::string describe_node(const Node& n) {
  char buf[256];
  std::snprintf(buf, sizeof buf, " pos=(%.2f,%.2f) scale=(%.2f,%.2f) rot=%.2f opacity=%d visible=%d z=%d",
                static_cast<double>(n.position().x), static_cast<double>(n.position().y),
                static_cast<double>(n.scale_x()), static_cast<double>(n.scale_y()),
                static_cast<double>(n.rotation()), n.opacity(), n.visible() ? 1 : 0, n.z_order());
  std::string out = n.name().empty() ? std::string("(unnamed)") : n.name();
  const std::string what = n.describe();
  if (!what.empty()) out += " " + what;
  out += buf;
  return out;
}

std::vector<std::string> HeadlessHost::dump() const {
  std::vector<std::string> out;
  if (Layer* l = layer())
    for (const auto& c : l->children()) out.push_back(describe_node(*c));
  return out;
}

std::vector<std::string> HeadlessHost::store_lines() const {
  auto snap = recording_store_.snapshot();
  std::vector<std::pair<std::string, int>> sorted(snap.begin(), snap.end());
  std::sort(sorted.begin(), sorted.end());
  std::vector<std::string> out;
  for (auto& [k, v] : sorted) out.push_back(k + "=" + std::to_string(v));
  return out;
}

}  // namespace dusk::headless
