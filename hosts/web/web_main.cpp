// The entries the page's script calls (hosts/web/page/dusk_web.js). Everything runs on the
// page's one thread, from its event handlers and requestAnimationFrame callbacks.
#include <emscripten.h>
#include <emscripten/html5.h>
#include <emscripten/html5_webgl.h>

#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

#include "hosts/web/web_host.h"

namespace {

std::unique_ptr<dusk::web::WebHost> g_host;
EMSCRIPTEN_WEBGL_CONTEXT_HANDLE g_context = 0;
std::string g_text;  // the last string handed to the page

const char* hand_over(std::string text) {
  g_text = std::move(text);
  return g_text.c_str();
}

}  // namespace

extern "C" {

// Makes the WebGL 1 context on the page's canvas and starts the game on it. `mode`: 0 play,
// 1 replay, 2 replay on the page's storage, plus 4 for a paced replay. Returns 0 when the
// browser offers no WebGL (the page says so), 1 when the game runs.
EMSCRIPTEN_KEEPALIVE int dusk_web_start(int width, int height, int mode, unsigned seed) {
  if (g_host) return 1;
  EmscriptenWebGLContextAttributes attrs;
  emscripten_webgl_init_context_attributes(&attrs);
  attrs.alpha = EM_FALSE;
  attrs.depth = EM_FALSE;
  attrs.stencil = EM_FALSE;
  attrs.antialias = EM_FALSE;
  attrs.premultipliedAlpha = EM_FALSE;
  attrs.majorVersion = 1;
  attrs.minorVersion = 0;
  g_context = emscripten_webgl_create_context("#canvas", &attrs);
  if (g_context <= 0 || emscripten_webgl_make_context_current(g_context) != EMSCRIPTEN_RESULT_SUCCESS) return 0;
  dusk::web::WebOptions options;
  options.replay = (mode & 3) != 0;
  options.replay_on_page_storage = (mode & 3) == 2;
  options.replay_paced = (mode & 4) != 0;
  options.seed = seed;
  g_host = std::make_unique<dusk::web::WebHost>(options, width, height);
  return 1;
}

EMSCRIPTEN_KEEPALIVE int dusk_web_frame(double now_ms) { return g_host && g_host->animation_frame(now_ms) ? 1 : 0; }
EMSCRIPTEN_KEEPALIVE void dusk_web_resize(int width, int height) {
  if (g_host) g_host->resize(width, height);
}
EMSCRIPTEN_KEEPALIVE void dusk_web_touch(int phase, int id, float x, float y) {
  if (g_host) g_host->touch(phase, id, x, y);
}
EMSCRIPTEN_KEEPALIVE void dusk_web_back() {
  if (g_host) g_host->back();
}
EMSCRIPTEN_KEEPALIVE void dusk_web_visibility(int hidden) {
  if (g_host) g_host->visibility(hidden != 0);
}
EMSCRIPTEN_KEEPALIVE void dusk_web_context_lost() {
  if (g_host) g_host->context_lost();
}
EMSCRIPTEN_KEEPALIVE void dusk_web_context_restored() {
  if (g_host) g_host->context_restored();
}

// The script's `size` bytes as the page fetched them, NUL bytes and all: the parser judges
// every byte, as it does a file. Empty when the script started; else the reason, naming the
// line.
EMSCRIPTEN_KEEPALIVE const char* dusk_web_replay(const char* script, int size) {
  if (!g_host) return hand_over("the game has not started");
  std::string error;
  const std::string_view bytes(script, size > 0 ? static_cast<std::size_t>(size) : 0);
  return hand_over(g_host->start_replay(bytes, &error) ? std::string() : error);
}
// How much of a fetched script the page reads: one byte more than the parser takes, so a
// bigger one is refused with the parser's own message and never read whole.
EMSCRIPTEN_KEEPALIVE int dusk_web_script_read_limit() { return static_cast<int>(dusk::kit::kMaxScriptBytes + 1); }
EMSCRIPTEN_KEEPALIVE int dusk_web_replay_done() { return g_host && g_host->replay_done() ? 1 : 0; }
EMSCRIPTEN_KEEPALIVE const char* dusk_web_trace() { return hand_over(g_host ? g_host->trace_text() : std::string()); }
EMSCRIPTEN_KEEPALIVE const char* dusk_web_store() { return hand_over(g_host ? g_host->store_text() : std::string()); }
EMSCRIPTEN_KEEPALIVE const char* dusk_web_scene() { return hand_over(g_host ? g_host->scene_name() : std::string()); }

// The canvas as drawn now, RGBA rows from the top; its size is the canvas's.
EMSCRIPTEN_KEEPALIVE const unsigned char* dusk_web_read_frame() {
  return g_host ? g_host->read_frame().data() : nullptr;
}

EMSCRIPTEN_KEEPALIVE long dusk_web_openings() { return g_host ? g_host->openings() : 0; }
EMSCRIPTEN_KEEPALIVE long dusk_web_images_waiting() { return g_host ? g_host->images_waiting() : 0; }
// The page's loader: an asset file is in /assets now, or cannot be had (`why` says why).
EMSCRIPTEN_KEEPALIVE void dusk_web_file_arrived(const char* name) {
  if (g_host && name) g_host->file_arrived(name);
}
EMSCRIPTEN_KEEPALIVE void dusk_web_file_failed(const char* name, const char* why) {
  if (g_host && name) g_host->file_failed(name, why ? why : "");
}
EMSCRIPTEN_KEEPALIVE int dusk_web_waiting_for_files() { return g_host && g_host->waiting_for_files() ? 1 : 0; }
EMSCRIPTEN_KEEPALIVE void dusk_web_uncovered() {
  if (g_host) g_host->set_covered(false);
}
EMSCRIPTEN_KEEPALIVE void dusk_web_set_upload_budget(int kib) {
  if (g_host && kib >= 0) g_host->set_upload_budget_kib(static_cast<std::size_t>(kib));
}

// The page's frame figures as JSON.
EMSCRIPTEN_KEEPALIVE const char* dusk_web_stats() {
  if (!g_host) return hand_over("{}");
  const dusk::web::FrameStats& s = g_host->stats();
  char buf[768];
  std::snprintf(buf, sizeof buf,
                "{\"first_frame_ms\":%.3f,\"frames\":%ld,\"mean_frame_ms\":%.4f,\"busiest_frame_ms\":%.4f,"
                "\"busiest_at\":%.3f,\"busiest_scene\":\"%s\",\"busiest_steady_frame_ms\":%.4f,"
                "\"busiest_steady_at\":%.3f,\"busiest_steady_scene\":\"%s\",\"game_time\":%.3f}",
                s.first_frame_ms, s.frames, s.frames > 0 ? s.total_ms / static_cast<double>(s.frames) : 0.0,
                s.busiest_ms, s.busiest_at, s.busiest_scene.c_str(), s.busiest_steady_ms, s.busiest_steady_at,
                s.busiest_steady_scene.c_str(), g_host->game_time());
  return hand_over(buf);
}

}  // extern "C"
