// Engine costs that do not depend on the game: store reads and a busy frame of sprites.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/ports/random.h"
#include "engine/scene/director.h"
#include "engine/scene/layer.h"
#include "engine/scene/sprite.h"
#include "hosts/kit/recorders.h"

namespace {

using namespace dusk;

// The five keys the case screen reads every frame, against a store holding all fifteen, so
// every read finds its key (a miss takes another path through the hash table).
void BM_MemoryStoreRead(benchmark::State& state) {
  MemorySettingsStore store;
  for (int i = 1; i <= 5; ++i) store.set_int("case" + std::to_string(i), 1);
  for (int i = 1; i <= 10; ++i) store.set_int("level" + std::to_string(i), 1);
  static const char* const kKeys[5] = {"case1", "case2", "case3", "case4", "case5"};
  int i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(store.get_int(kKeys[i++ % 5], 0));
  }
}
BENCHMARK(BM_MemoryStoreRead);

// Keys that are not there, as on a first start: every read falls back to its default.
void BM_MemoryStoreReadMissing(benchmark::State& state) {
  MemorySettingsStore store;
  for (int i = 1; i <= 10; ++i) store.set_int("level" + std::to_string(i), 1);
  static const char* const kKeys[5] = {"case1", "case2", "case3", "case4", "case5"};
  int i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(store.get_int(kKeys[i++ % 5], 0));
  }
}
BENCHMARK(BM_MemoryStoreReadMissing);

class QuietLog final : public Log {
 public:
  void write(std::string_view) override {}
};

// 150 sprites with running actions: more than the busiest screen of the game builds.
void BM_BusyFrameNullRenderer(benchmark::State& state) {
  NullRenderer renderer;
  NullAudio audio;
  MemorySettingsStore store;
  NullHostBridge host;
  QuietLog log;
  Mt19937Random random(1);
  Director d(Services{renderer, audio, store, host, log, random, DUSK_ASSETS_DIR});
  d.set_frame_size({1024, 768});
  d.set_design_resolution({1024, 768}, ResolutionPolicy::kExactFit);
  auto scene = std::make_unique<Scene>(d);
  for (int i = 0; i < 150; ++i) {
    auto s = Sprite::create(d, "other" + std::to_string(i % 50 + 1) + ".png");
    s->set_position(static_cast<float>(i * 7 % 1024), static_cast<float>(i * 13 % 768));
    s->run_action(repeat_forever(sequence(move_to(0.5, {500, 300}), rotate_by(1.0, 180))));
    scene->add_child(std::move(s));
  }
  d.run_with_scene(std::move(scene));
  for (auto _ : state) {
    d.main_loop(1.0 / 60.0);
  }
}
BENCHMARK(BM_BusyFrameNullRenderer);

}  // namespace
