#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "engine/resources/plist.h"
#include "engine/resources/texture_cache.h"
#include "engine/scene/node.h"

namespace dusk {

// An emitter's settings, with the key names of the common particle-designer plist format in
// the comments. Defaults describe a small, short white burst: the fallback for a bad file.
struct ParticleConfig {
  int max_particles = 30;               // maxParticles
  float duration = 0.5f;                // duration; -1 emits forever
  float lifespan = 0.6f;                // particleLifespan
  float lifespan_variance = 0.2f;       // particleLifespanVariance
  float speed = 80;                     // speed
  float speed_variance = 20;            // speedVariance
  float angle = 90;                     // angle (degrees, counter-clockwise from +x)
  float angle_variance = 180;           // angleVariance
  Vec2 gravity{0, 0};                   // gravityx, gravityy
  Vec2 position_variance{0, 0};         // sourcePositionVariancex, sourcePositionVariancey
  float radial_accel = 0;               // radialAcceleration
  float radial_accel_variance = 0;      // radialAccelVariance
  float tangential_accel = 0;           // tangentialAcceleration
  float tangential_accel_variance = 0;  // tangentialAccelVariance
  Color4f start_color{1, 1, 1, 1};      // startColorRed/Green/Blue/Alpha
  Color4f start_color_variance{0, 0, 0, 0};
  Color4f finish_color{1, 1, 1, 0};  // finishColorRed/Green/Blue/Alpha
  Color4f finish_color_variance{0, 0, 0, 0};
  float start_size = 12;              // startParticleSize
  float start_size_variance = 4;      // startParticleSizeVariance
  float finish_size = 4;              // finishParticleSize; -1 keeps the start size
  float finish_size_variance = 0;     // finishParticleSizeVariance
  float rotation_start = 0;           // rotationStart
  float rotation_start_variance = 0;  // rotationStartVariance
  float rotation_end = 0;             // rotationEnd
  float rotation_end_variance = 0;    // rotationEndVariance
  bool additive = false;              // blendFuncSource/Destination: GL_SRC_ALPHA (770), GL_ONE (1)
  std::string texture_file;           // textureFileName; empty draws plain squares
};

// Reads the particle-designer keys from a parsed plist; keys it lacks keep their defaults.
// Fails (nullopt, reason in `error`) only for values no emitter can run with; numbers out of
// range are clamped (NaN and infinities keep the default), each named in `notes`.
std::optional<ParticleConfig> particle_config_from_plist(const PlistDict& dict, std::string* error,
                                                         std::vector<std::string>* notes = nullptr);

// A particle effect node loaded from a property-list file. It plays where it is placed and
// stays in the scene after it has finished. A missing or malformed file logs one line and
// plays the default config instead. Particles use a private generator, so effects never
// disturb the game's random sequence.
class ParticleEmitter : public Node {
 public:
  ParticleEmitter(Director& director, std::string_view file);
  static std::unique_ptr<ParticleEmitter> create(Director& director, std::string_view file) {
    return std::make_unique<ParticleEmitter>(director, file);
  }

  const std::string& file() const { return file_; }
  const ParticleConfig& config() const { return config_; }
  std::size_t live_count() const { return particles_.size(); }
  // Still emitting or with particles alive.
  bool active() const;

  std::string describe() const override { return "particles=" + file_; }

 protected:
  void advance_self(double dt) override;
  void draw_self(Renderer& renderer, const Affine& world) const override;

 private:
  struct Particle {
    Vec2 pos, dir;
    float radial_accel, tangential_accel;
    Color4f color, color_delta;
    float size, size_delta;
    float rotation, rotation_delta;
    float life, time_to_live;
  };
  void emit_one();
  bool emitting() const;

  std::string file_;
  ParticleConfig config_;
  TexturePtr texture_;
  std::vector<Particle> particles_;
  float elapsed_ = 0;
  float emit_counter_ = 0;
  std::minstd_rand rng_;
};

// Reads every particle list of the asset folder and runs an emitter of each for a moment,
// drawn nowhere, so the first effect of a run neither reads its file nor runs its code for the
// first time in the frame that starts it (a browser compiles WebAssembly code on its first
// run: 4.5-15 ms in the page). A file that cannot be used is left to its first emitter, which
// reports it as before.
void warm_up_particles(Director& director);

}  // namespace dusk
