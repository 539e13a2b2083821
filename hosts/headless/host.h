#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/ports/file_settings_store.h"
#include "engine/ports/folder_lock.h"
#include "engine/ports/random.h"
#include "engine/scene/director.h"
#include "hosts/kit/game_session.h"
#include "hosts/kit/recorders.h"
#include "hosts/kit/replay.h"
#include "hosts/kit/trace.h"

namespace dusk::headless {

struct HostOptions {
  std::string assets_dir;
  std::string data_dir;  // empty: memory only
  // The lock the caller holds on data_dir for the whole run; null: each save takes it alone.
  FolderLock* folder_lock = nullptr;
  // False for a folder deleted when the run ends: the store then never waits for the disk.
  bool durable_store = true;
  std::uint32_t seed = 1;
  int width = 1024, height = 768;         // surface in pixels
  std::vector<std::string> host_missing;  // host methods the simulated host lacks
  std::ostream* trace_out = nullptr;
  bool decode_images = false;      // decode every image, as a device would
  bool record_quads = true;        // false: frames build no quads (nothing reads them)
  Audio* audio_backend = nullptr;  // also play through this (e.g. a real mixer)
  kit::Launch launch;              // empty: the game itself starts on the first surface
  // Asked before every frame; true ends the run there (a signal asked the command to stop).
  std::function<bool()> stop;
};

// The game with no window and no audio device, on a virtual clock of frames of exactly
// 1/60 s, driven the way the Java host drives it. Input is given in design points and
// delivered as view pixels of the surface, so the real conversion runs.
class HeadlessHost final : public kit::ReplayHost {
 public:
  static constexpr double kFrame = kit::GameSession::kFrame;

  explicit HeadlessHost(HostOptions options);
  ~HeadlessHost() override;

  // The native-init entry with the surface size (the first call starts the game).
  void surface(int width, int height);
  void start() { surface(options_.width, options_.height); }

  void frames(int n);
  void wait(double seconds);  // rounded to whole frames
  void tap(float x, float y);
  void down(float x, float y);
  void move(float x, float y);
  void up(float x, float y);
  void back();
  void pause();
  void resume();

  // Virtual time in seconds since the host was made.
  double now() const { return static_cast<double>(frame_count_) * kFrame; }
  long frame_count() const { return frame_count_; }

  // "NAME image=FILE pos=(X,Y) ..." for every child of the running scene's layer.
  std::vector<std::string> dump() const;
  // "KEY=VALUE" sorted by key.
  std::vector<std::string> store_lines() const;

  kit::GameSession& session() override { return *session_; }
  Director& director() { return session_->director(); }
  kit::Trace& trace() { return trace_; }
  NullRenderer& renderer() { return renderer_; }
  kit::RecordingAudio& audio() { return audio_; }
  kit::RecordingHostBridge& host_bridge() { return bridge_; }
  kit::RecordingLog& log() { return log_; }
  SettingsStore& store() { return recording_store_; }
  kit::RecordingStore& recording_store() { return recording_store_; }
  // The file store behind the recorder; null when the run keeps progress in memory only.
  FileSettingsStore* file_store() { return file_store_; }
  const std::vector<std::string>& store_writes() const { return recording_store_.writes(); }
  Layer* layer() const { return session_->layer(); }
  // Off: every record (trace lines, log lines, sounds, host calls, store writes) still goes
  // to the trace's stream and listener, but none is kept, so a long run holds nothing that
  // grows with it. Tests read the records; the command line turns them off.
  void keep_records(bool keep);

  // kit::ReplayHost: the virtual clock, the simulated surface and the trace.
  void advance_frames(int n) override { frames(n); }
  void recreate_surface(int width, int height) override { surface(width, height); }
  void print(std::string_view kind, std::string_view text) override { trace_.emit(kind, text); }
  bool stopped() const override { return options_.stop && options_.stop(); }

 private:
  void touch(kit::TouchPhase phase, float x, float y);

  HostOptions options_;
  long frame_count_ = 0;
  kit::Trace trace_;
  NullRenderer renderer_;
  kit::RecordingAudio audio_;
  kit::RecordingLog log_;
  // The file store a phone or the desktop uses, so a player's data folder replays here and
  // every replay runs the crash-safe write; the recorder in front of it writes the trace.
  FileSettingsStore* file_store_ = nullptr;  // set while store_ is made, so declared first
  std::unique_ptr<SettingsStore> store_;
  kit::RecordingStore recording_store_;
  kit::RecordingHostBridge bridge_;
  Mt19937Random random_;
  std::unique_ptr<kit::GameSession> session_;
};

using kit::describe_node;

}  // namespace dusk::headless
