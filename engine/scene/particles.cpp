/*
 * Turns a particle property list into a config and plays it as a stream of short-lived quads.
 * Parsing checks the numbers first, because the emitter later divides by the lifespan and the
 * particle count. Each step ages and moves the living particles, drops the dead, then emits new
 * ones at a steady rate. Motion happens in the node's own coordinates, and drawing applies the
 * world transform without changing a particle. All variation comes from one generator per emitter,
 * so the same steps give the same picture.
 */
#include "engine/scene/particles.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <limits>
#include <numbers>

#include "engine/ports/null_renderer.h"
#include "engine/scene/director.h"
#include "engine/scene/particle_config_cache.h"

namespace dusk {

namespace {

// Beyond this a file is more likely broken than artful; it would also stall a phone.
constexpr int kMaxParticlesLimit = 10000;
constexpr int kGlOne = 1;  // blendFuncDestination value that makes particles glow

// A particle-designer key holding a float of the config.
struct FloatKey {
  std::string_view key;
  // Returns a reference into the config it is given, so one table entry can write a member, nested
  // ones such as gravity.x included.
  float& (*field)(ParticleConfig&);
};

#define DUSK_FLOAT_KEY(name, member)                           \
  FloatKey {                                                   \
    name, [](ParticleConfig& c) -> float& { return c.member; } \
  }

// The parser walks this table in order, so the first bad key listed here is the one named in the
// error.
constexpr FloatKey kFloatKeys[] = {
    DUSK_FLOAT_KEY("duration", duration),
    DUSK_FLOAT_KEY("particleLifespan", lifespan),
    DUSK_FLOAT_KEY("particleLifespanVariance", lifespan_variance),
    DUSK_FLOAT_KEY("speed", speed),
    DUSK_FLOAT_KEY("speedVariance", speed_variance),
    DUSK_FLOAT_KEY("angle", angle),
    DUSK_FLOAT_KEY("angleVariance", angle_variance),
    DUSK_FLOAT_KEY("gravityx", gravity.x),
    DUSK_FLOAT_KEY("gravityy", gravity.y),
    DUSK_FLOAT_KEY("sourcePositionVariancex", position_variance.x),
    DUSK_FLOAT_KEY("sourcePositionVariancey", position_variance.y),
    DUSK_FLOAT_KEY("radialAcceleration", radial_accel),
    DUSK_FLOAT_KEY("radialAccelVariance", radial_accel_variance),
    DUSK_FLOAT_KEY("tangentialAcceleration", tangential_accel),
    DUSK_FLOAT_KEY("tangentialAccelVariance", tangential_accel_variance),
    DUSK_FLOAT_KEY("startColorRed", start_color.r),
    DUSK_FLOAT_KEY("startColorGreen", start_color.g),
    DUSK_FLOAT_KEY("startColorBlue", start_color.b),
    DUSK_FLOAT_KEY("startColorAlpha", start_color.a),
    DUSK_FLOAT_KEY("startColorVarianceRed", start_color_variance.r),
    DUSK_FLOAT_KEY("startColorVarianceGreen", start_color_variance.g),
    DUSK_FLOAT_KEY("startColorVarianceBlue", start_color_variance.b),
    DUSK_FLOAT_KEY("startColorVarianceAlpha", start_color_variance.a),
    DUSK_FLOAT_KEY("finishColorRed", finish_color.r),
    DUSK_FLOAT_KEY("finishColorGreen", finish_color.g),
    DUSK_FLOAT_KEY("finishColorBlue", finish_color.b),
    DUSK_FLOAT_KEY("finishColorAlpha", finish_color.a),
    DUSK_FLOAT_KEY("finishColorVarianceRed", finish_color_variance.r),
    DUSK_FLOAT_KEY("finishColorVarianceGreen", finish_color_variance.g),
    DUSK_FLOAT_KEY("finishColorVarianceBlue", finish_color_variance.b),
    DUSK_FLOAT_KEY("finishColorVarianceAlpha", finish_color_variance.a),
    DUSK_FLOAT_KEY("startParticleSize", start_size),
    DUSK_FLOAT_KEY("startParticleSizeVariance", start_size_variance),
    DUSK_FLOAT_KEY("finishParticleSize", finish_size),
    DUSK_FLOAT_KEY("finishParticleSizeVariance", finish_size_variance),
    DUSK_FLOAT_KEY("rotationStart", rotation_start),
    DUSK_FLOAT_KEY("rotationStartVariance", rotation_start_variance),
    DUSK_FLOAT_KEY("rotationEnd", rotation_end),
    DUSK_FLOAT_KEY("rotationEndVariance", rotation_end_variance),
};
#undef DUSK_FLOAT_KEY
// Catches a row added or lost without a matching change of the count; it cannot see a new config
// member that has no row.
static_assert(std::size(kFloatKeys) == 39, "every float key of ParticleConfig is listed once");

// Every float is held to this: far beyond any effect, and small enough that a particle's
// arithmetic over a long life never reaches infinity.
constexpr double kFloatLimit = 1e6;

std::string number_text(double v) {
  // %g prints six significant digits, so even -1.79769e+308 fits easily.
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", v);
  return buf;
}

// Reads one number. An absent key leaves `out` empty; a value that is no number at all fails
// the file (it is not a particle list we can trust). A number that is NaN, infinite or outside
// [lo, hi] is never converted as it is: NaN and infinities keep the default, others are clamped,
// and `notes` says so.
bool read_number(const PlistDict& dict, std::string_view key, double lo, double hi, std::optional<double>* out,
                 std::string* error, std::vector<std::string>* notes) {
  // Cleared first because callers reuse one variable for many keys; a stale value would leak into
  // the next field.
  out->reset();
  auto it = dict.find(key);
  if (it == dict.end()) return true;
  // number() gives its fallback for non-numbers; two fallbacks tell them from real numbers.
  const double a = it->second.number(0), b = it->second.number(1);
  // A real 0 gives 0 and 0, a real 1 gives 1 and 1; only a non-number gives 0 and 1.
  if (a == 0 && b == 1) {
    if (error) *error = "\"" + std::string(key) + "\" is not a number";
    return false;
  }
  // Must come before the clamp, which would pass NaN through and turn infinity into a limit.
  // Returning true with `out` empty makes the caller keep its default.
  if (!std::isfinite(a)) {
    if (notes) notes->push_back(std::string(key) + " " + number_text(a) + " is not a finite number, kept the default");
    return true;
  }
  // With limits 1 and 10000, a value of 25000 becomes 10000 and leaves a note, while 300 passes
  // silently.
  const double v = std::clamp(a, lo, hi);
  if (v != a && notes)
    notes->push_back(std::string(key) + " " + number_text(a) + " is outside " + number_text(lo) + " to " +
                     number_text(hi) + ", clamped to " + number_text(v));
  *out = v;
  return true;
}

// FNV-1a: a stable seed from the file name, so an effect plays the same on every run.
std::uint32_t seed_for(std::string_view file) {
  std::uint32_t h = 2166136261u;
  for (unsigned char c : file) h = (h ^ c) * 16777619u;
  return h;
}

// Uniform in [-1, 1].
float spread(std::minstd_rand& rng) {
  // Subtracting the minimum makes the lowest draw exactly 0 and the highest exactly 1; they then
  // map to -1 and 1, and 0.5 maps to 0.
  const double u = static_cast<double>(rng() - std::minstd_rand::min()) /
                   static_cast<double>(std::minstd_rand::max() - std::minstd_rand::min());
  return static_cast<float>(u * 2.0 - 1.0);
}

float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

// Rounds instead of truncating: 0.5 becomes 127.5 and then 128. The clamp keeps the result within
// a byte.
std::uint8_t to_byte(float unit) { return static_cast<std::uint8_t>(std::lround(clamp01(unit) * 255.0f)); }

}  // namespace

std::optional<ParticleConfig> particle_config_from_plist(const PlistDict& dict, std::string* error,
                                                         std::vector<std::string>* notes) {
  // Starts from the defaults; each key that is present overwrites its own member, so a sparse file
  // is valid.
  ParticleConfig c;
  std::optional<double> v;
  // 0 is gravity mode, 1 radius mode; anything else is damage and reads as the default.
  constexpr double kAny = std::numeric_limits<double>::max();
  // These limits change no finite number, so the mode is judged as written and not after clamping.
  if (!read_number(dict, "emitterType", -kAny, kAny, &v, error, notes)) return std::nullopt;
  if (v && *v == 1) {
    if (error) *error = "emitterType 1 (radius mode) is not supported";
    return std::nullopt;
  }
  if (v && *v != 0 && notes) notes->push_back("emitterType " + number_text(*v) + " is neither 0 nor 1, read as 0");
  if (!read_number(dict, "maxParticles", 1, kMaxParticlesLimit, &v, error, notes)) return std::nullopt;
  // The fraction is dropped, so 2.7 gives 2. The lower limit of 1 keeps the emission interval from
  // dividing by zero.
  if (v) c.max_particles = static_cast<int>(*v);
  for (const FloatKey& k : kFloatKeys) {
    if (!read_number(dict, k.key, -kFloatLimit, kFloatLimit, &v, error, notes)) return std::nullopt;
    if (v) k.field(c) = static_cast<float>(*v);
  }
  // The lifespan sets the emission interval. At zero the emission counter would never go down, and
  // with no variance no particle would be added either, so the emission loop would not end.
  if (!(c.lifespan > 0)) {
    if (error) *error = "particleLifespan must be positive";
    return std::nullopt;
  }
  if (!read_number(dict, "blendFuncDestination", -kAny, kAny, &v, error, notes)) return std::nullopt;
  // Only this one value selects additive blending; when the key is absent the config's default
  // stands.
  if (v) c.additive = *v == kGlOne;
  if (auto it = dict.find("textureFileName"); it != dict.end()) {
    if (!std::holds_alternative<std::string>(it->second.value)) {
      if (error) *error = "\"textureFileName\" is not a string";
      return std::nullopt;
    }
    c.texture_file = it->second.text();
  }
  return c;
}

ParticleEmitter::ParticleEmitter(Director& director, std::string_view file)
    : Node(director), file_(file), config_(director.particle_configs().get(file)), rng_(seed_for(file)) {
  // Without a file name texture_ stays null, and drawing uses texture 0 with untouched
  // coordinates.
  if (!config_.texture_file.empty()) texture_ = director.textures().get(config_.texture_file);
  // Emission stops at max_particles, so the vector does not need to grow while playing.
  particles_.reserve(static_cast<std::size_t>(config_.max_particles));
}

// Stays true after emission has ended until the last particle has died.
bool ParticleEmitter::active() const { return emitting() || !particles_.empty(); }

// A negative duration emits forever; a duration of 0 never emits.
bool ParticleEmitter::emitting() const { return config_.duration < 0 || elapsed_ < config_.duration; }

// Draws from the generator in a fixed order. Adding, removing or reordering a spread() call
// changes how every later particle looks.
void ParticleEmitter::emit_one() {
  const ParticleConfig& c = config_;
  Particle p{};
  p.life = c.lifespan + c.lifespan_variance * spread(rng_);
  // A large variance can make the life zero or negative: lifespan 1, variance 2 and a draw of -0.8
  // give -0.6. Such a particle is skipped before its life is used as a divisor, but its emission
  // slot is still spent.
  if (!(p.life > 0)) return;
  p.time_to_live = p.life;
  p.pos = {c.position_variance.x * spread(rng_), c.position_variance.y * spread(rng_)};

  auto vary = [&](const Color4f& base, const Color4f& var) {
    return Color4f{clamp01(base.r + var.r * spread(rng_)), clamp01(base.g + var.g * spread(rng_)),
                   clamp01(base.b + var.b * spread(rng_)), clamp01(base.a + var.a * spread(rng_))};
  };
  p.color = vary(c.start_color, c.start_color_variance);
  const Color4f end = vary(c.finish_color, c.finish_color_variance);
  // Deltas are per second: alpha going from 1 to 0 over a life of 2 seconds gives -0.5.
  p.color_delta = {(end.r - p.color.r) / p.life, (end.g - p.color.g) / p.life, (end.b - p.color.b) / p.life,
                   (end.a - p.color.a) / p.life};

  p.size = std::max(0.0f, c.start_size + c.start_size_variance * spread(rng_));
  // A finish size of exactly -1 means the particle keeps its start size; no random number is drawn
  // for it.
  if (c.finish_size == -1) {
    p.size_delta = 0;
  } else {
    const float end_size = std::max(0.0f, c.finish_size + c.finish_size_variance * spread(rng_));
    p.size_delta = (end_size - p.size) / p.life;
  }

  p.rotation = c.rotation_start + c.rotation_start_variance * spread(rng_);
  const float end_rotation = c.rotation_end + c.rotation_end_variance * spread(rng_);
  p.rotation_delta = (end_rotation - p.rotation) / p.life;

  // The config angle is counter-clockwise from the x axis, so 90 degrees sends a particle up,
  // unlike the clockwise rotation of the quad itself.
  const float angle = (c.angle + c.angle_variance * spread(rng_)) * std::numbers::pi_v<float> / 180.0f;
  const float speed = c.speed + c.speed_variance * spread(rng_);
  p.dir = {std::cos(angle) * speed, std::sin(angle) * speed};
  p.radial_accel = c.radial_accel + c.radial_accel_variance * spread(rng_);
  p.tangential_accel = c.tangential_accel + c.tangential_accel_variance * spread(rng_);
  particles_.push_back(p);
}

void ParticleEmitter::advance_self(double dt) {
  // Written this way round so that NaN is rejected along with zero and negative steps.
  if (!(dt > 0)) return;
  const float step = static_cast<float>(dt);

  for (Particle& p : particles_) {
    p.time_to_live -= step;
    // A particle that expires in this step is not moved; it is erased below, before anything is
    // drawn.
    if (p.time_to_live <= 0) continue;
    // Radial acceleration points away from the emitter's centre, tangential a quarter turn
    // counter-clockwise from it.
    Vec2 radial{};
    const float len = std::hypot(p.pos.x, p.pos.y);
    // A particle exactly at the centre has no outward direction; it keeps a zero vector and feels
    // only gravity.
    if (len > 0) radial = {p.pos.x / len, p.pos.y / len};
    // At position (3, 4) the outward direction is (0.6, 0.8) and the quarter turn gives (-0.8,
    // 0.6).
    const Vec2 tangential{-radial.y * p.tangential_accel, radial.x * p.tangential_accel};
    const Vec2 accel = radial * p.radial_accel + tangential + config_.gravity;
    // Velocity is updated before position, so the new speed already counts in this step; swapping
    // the two lines would change every path.
    p.dir = p.dir + accel * step;
    p.pos = p.pos + p.dir * step;
    p.color = {p.color.r + p.color_delta.r * step, p.color.g + p.color_delta.g * step,
               p.color.b + p.color_delta.b * step, p.color.a + p.color_delta.a * step};
    p.size = std::max(0.0f, p.size + p.size_delta * step);
    p.rotation += p.rotation_delta * step;
  }
  // Done before emission so that freed places can be filled in the same step.
  std::erase_if(particles_, [](const Particle& p) { return p.time_to_live <= 0; });

  if (emitting()) {
    // One lifespan spreads max_particles emissions evenly. Lifespan 2 with 100 particles gives
    // 0.02 seconds, so a step of 0.05 from an empty counter emits two and carries about 0.01 over.
    const float interval = config_.lifespan / static_cast<float>(config_.max_particles);
    emit_counter_ += step;
    const auto max = static_cast<std::size_t>(config_.max_particles);
    while (particles_.size() < max && emit_counter_ >= interval) {
      emit_one();
      // Subtracted even when emit_one() added nothing, which is what guarantees that the loop
      // ends.
      emit_counter_ -= interval;
    }
    // A full emitter does not bank emissions for a later burst.
    emit_counter_ = std::min(emit_counter_, interval);
    // Counted after emitting, so the step that crosses the duration still emits in full.
    elapsed_ += step;
  }
}

void ParticleEmitter::draw_self(Renderer& renderer, const Affine& world) const {
  if (texture_ && !texture_->drawable()) return;
  const TextureId texture = texture_ ? texture_->draw_id() : 0;
  Vec2 uv[4];
  if (texture_) texture_->corner_uv(uv);
  const Color3 tint = color();
  const float node_alpha = static_cast<float>(opacity()) / 255.0f;
  for (const Particle& p : particles_) {
    // Clockwise degrees, as for nodes.
    const float rad = -p.rotation * std::numbers::pi_v<float> / 180.0f;
    const float cs = std::cos(rad), sn = std::sin(rad);
    // Rotates the quad about the particle's centre, then moves it to its place within the emitter.
    const Affine local{cs, sn, -sn, cs, p.pos.x, p.pos.y};
    const float half = p.size / 2;
    // Multiplying before dividing keeps the precision: 128 * 200 / 255 is 100, whereas dividing
    // first would give 0.
    const Color3 rgb{static_cast<std::uint8_t>(to_byte(p.color.r) * tint.r / 255),
                     static_cast<std::uint8_t>(to_byte(p.color.g) * tint.g / 255),
                     static_cast<std::uint8_t>(to_byte(p.color.b) * tint.b / 255)};
    // Particle alpha is clamped before the node's opacity scales it, so an overshoot cannot cancel
    // part of a fade.
    DrawQuad q = make_quad(world * local, {{-half, -half}, {p.size, p.size}}, texture, rgb,
                           to_byte(clamp01(p.color.a) * node_alpha));
    q.blend = config_.additive ? BlendMode::kAdditive : BlendMode::kAlpha;
    if (texture_) std::copy(uv, uv + 4, q.uv);
    renderer.submit(q);
  }
}

void warm_up_particles(Director& director) {
  NullRenderer nowhere;
  for (const std::string& file : director.particle_configs().warm_up()) {
    // Each name returned is already cached, so building the emitter does not read its list again.
    ParticleEmitter emitter(director, file);
    // Twenty steps cover a third of a second, enough for emitters with a shorter interval to have
    // particles to move and draw.
    for (int i = 0; i < 20; ++i) emitter.advance_tree(1.0 / 60);
    emitter.draw_tree(nowhere, Affine{});
  }
}

}  // namespace dusk
