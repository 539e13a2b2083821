#include "hosts/android/native_app.h"

#include <cstdlib>
#include <cstring>

#include "engine/ports/null_renderer.h"
#include "engine/resources/texture_cache.h"
#include "hosts/android/java_methods.h"

#if defined(DUSK_WITH_GLES2)
#include "engine/gles2/gles2_renderer.h"
#endif

namespace dusk::android {

namespace {

std::string pick(const std::string& given, const char* env_name, const char* fallback) {
  if (!given.empty()) return given;
  const char* env = std::getenv(env_name);
  return env && *env ? std::string(env) : std::string(fallback);
}

// The GLES2 renderer (it needs the host's GL context current); the null one (sizes only, draws
// nothing) in builds without GLES2 and whenever DUSK_HEADLESS=1, as in the JVM tests that
// give the library no GL context.
std::unique_ptr<Renderer> make_renderer(Log& log) {
  const char* headless = std::getenv("DUSK_HEADLESS");
  const bool want_null = headless && std::strcmp(headless, "1") == 0;
#if defined(DUSK_WITH_GLES2)
  if (!want_null) return std::make_unique<gles2::Gles2Renderer>(log);
#else
  if (!want_null) log.write("duskledger: built without the GLES2 renderer; nothing is drawn");
#endif
  return std::make_unique<NullRenderer>();
}

}  // namespace

NativeApp::NativeApp(const NativeConfig& config, JavaVM* vm, JavaClasses classes, Log& log)
    : log_(log),
      renderer_(make_renderer(log)),
      store_(pick(config.data_dir, "DUSK_DATA_DIR", "."), log),
      audio_(vm, classes.audio, pick(config.assets_dir, "DUSK_ASSETS_DIR", "assets"), log),
      bridge_(vm, classes.host, kHostActivityClass, log),
      session_(Services{*renderer_, audio_, store_, bridge_, log, random_,
                        pick(config.assets_dir, "DUSK_ASSETS_DIR", "assets")}) {
  log_format(log_, "duskledger: settings in %s, assets in %s", store_.path().c_str(),
             session_.director().assets_dir().c_str());
  // A screen opens within its frame: its new images are decoded on the engine's worker and
  // uploaded here, on the GL thread, by later frames. Going back to a screen decodes nothing
  // again while its images fit the budget. The worker lives as long as this object, that is
  // for the process: a lost context or a new activity only re-creates GL objects.
  TextureCache& textures = session_.director().textures();
  textures.set_decoding_thread(true);
  textures.set_budget_mib(kDeviceTextureBudgetMiB);
}

void NativeApp::surface_created(int width, int height) {
  session_.surface_created(width, height);
  // Making a surface (and reloading every texture) takes a while; the frame after it must
  // not count that time as play.
  clock_.restart();
}

void NativeApp::render(std::int64_t now_ns) {
  // In the background nothing runs; the clock restarts at resume.
  if (session_.backgrounded()) return;
  session_.step(clock_.step(now_ns, director().animation_interval()));
}

void NativeApp::pause() { session_.enter_background(); }

void NativeApp::resume() {
  if (!session_.backgrounded()) return;
  clock_.restart();  // the time in the background is not play time
  session_.enter_foreground();
}

}  // namespace dusk::android
