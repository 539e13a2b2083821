/*
 * Holds the settings of two particle effects as constant tables and prints the one asked for as an
 * XML property list. particle_plist() picks the table by file name and to_plist() writes its
 * entries in table order. Everything is fixed at compile time, so repeated calls give the same
 * text.
 */
#include "assets/generator/particles.h"

#include <cstdio>
#include <iterator>

namespace dusk::assets {
namespace {

// One key with its value. The writer looks at `text` first, then at `integer`, and otherwise
// prints a real number; an entry with text therefore carries a number that is ignored.
struct Value {
  const char* key;
  double number;  // used when text is null
  const char* text = nullptr;
  // Set for counts, modes and blend factors, which are written as whole numbers; the double holds
  // them exactly.
  bool integer = false;
};

// With the factor below this is additive blending: each particle's colour is scaled by its alpha
// and added to what is behind it, so overlapping particles grow brighter.
constexpr int kGlSrcAlpha = 770;
constexpr int kGlOne = 1;

// About one second: a quick puff of 40 stars flung out in every direction, falling and fading.
constexpr Value kStarBurst[] = {
    {"configName", 0, "attrection_star"},
    {"maxParticles", 40, nullptr, true},
    {"duration", 0.15},
    {"particleLifespan", 0.7},
    {"particleLifespanVariance", 0.2},
    {"emitterType", 0, nullptr, true},
    {"angle", 90},
    {"angleVariance", 180},
    {"speed", 170},
    {"speedVariance", 60},
    {"gravityx", 0},
    {"gravityy", -120},
    {"radialAcceleration", 0},
    {"radialAccelVariance", 0},
    {"tangentialAcceleration", 0},
    {"tangentialAccelVariance", 0},
    {"sourcePositionx", 0},
    {"sourcePositiony", 0},
    {"sourcePositionVariancex", 6},
    {"sourcePositionVariancey", 6},
    {"startParticleSize", 26},
    {"startParticleSizeVariance", 8},
    {"finishParticleSize", 6},
    {"finishParticleSizeVariance", 2},
    {"rotationStart", 0},
    {"rotationStartVariance", 180},
    {"rotationEnd", 360},
    {"rotationEndVariance", 90},
    {"startColorRed", 1.0},
    {"startColorGreen", 0.92},
    {"startColorBlue", 0.45},
    {"startColorAlpha", 1.0},
    {"startColorVarianceRed", 0},
    {"startColorVarianceGreen", 0.08},
    {"startColorVarianceBlue", 0.2},
    {"startColorVarianceAlpha", 0},
    {"finishColorRed", 1.0},
    {"finishColorGreen", 0.5},
    {"finishColorBlue", 0.1},
    {"finishColorAlpha", 0},
    {"finishColorVarianceRed", 0},
    {"finishColorVarianceGreen", 0.1},
    {"finishColorVarianceBlue", 0},
    {"finishColorVarianceAlpha", 0},
    {"maxRadius", 0},
    {"maxRadiusVariance", 0},
    {"minRadius", 0},
    {"rotatePerSecond", 0},
    {"rotatePerSecondVariance", 0},
    {"blendFuncSource", kGlSrcAlpha, nullptr, true},
    {"blendFuncDestination", kGlOne, nullptr, true},
    {"textureFileName", 0, "attrection_star.png"},
};
// Stops the build when an entry is lost or added by accident. It checks the number only, so a
// misspelt or doubled key still compiles.
static_assert(std::size(kStarBurst) == 52);

// A soft pink bloom that swirls around the object for the two seconds of the hint pulse.
constexpr Value kFlowerGlow[] = {
    {"configName", 0, "flower-hd"},
    {"maxParticles", 60, nullptr, true},
    {"duration", 2.2},
    {"particleLifespan", 1.0},
    {"particleLifespanVariance", 0.3},
    {"emitterType", 0, nullptr, true},
    {"angle", 90},
    {"angleVariance", 180},
    {"speed", 35},
    {"speedVariance", 15},
    {"gravityx", 0},
    {"gravityy", 0},
    {"radialAcceleration", -20},
    {"radialAccelVariance", 5},
    {"tangentialAcceleration", 60},
    {"tangentialAccelVariance", 10},
    {"sourcePositionx", 0},
    {"sourcePositiony", 0},
    {"sourcePositionVariancex", 18},
    {"sourcePositionVariancey", 18},
    {"startParticleSize", 40},
    {"startParticleSizeVariance", 10},
    {"finishParticleSize", 64},
    {"finishParticleSizeVariance", 10},
    {"rotationStart", 0},
    {"rotationStartVariance", 180},
    {"rotationEnd", 90},
    {"rotationEndVariance", 45},
    {"startColorRed", 1.0},
    {"startColorGreen", 0.45},
    {"startColorBlue", 0.8},
    {"startColorAlpha", 0.8},
    {"startColorVarianceRed", 0},
    {"startColorVarianceGreen", 0.15},
    {"startColorVarianceBlue", 0.1},
    {"startColorVarianceAlpha", 0.1},
    {"finishColorRed", 1.0},
    {"finishColorGreen", 0.85},
    {"finishColorBlue", 0.95},
    {"finishColorAlpha", 0},
    {"finishColorVarianceRed", 0},
    {"finishColorVarianceGreen", 0},
    {"finishColorVarianceBlue", 0},
    {"finishColorVarianceAlpha", 0},
    {"maxRadius", 0},
    {"maxRadiusVariance", 0},
    {"minRadius", 0},
    {"rotatePerSecond", 0},
    {"rotatePerSecondVariance", 0},
    {"blendFuncSource", kGlSrcAlpha, nullptr, true},
    {"blendFuncDestination", kGlOne, nullptr, true},
    {"textureFileName", 0, "flower-hd.png"},
};
// Both tables list the same 52 keys in the same order; a key added to one belongs in the other,
// with both counts raised.
static_assert(std::size(kFlowerGlow) == 52);

// The array is taken by reference so that its length is known at compile time and no end marker is
// needed. Keys and texts are inserted without XML escaping, so the tables must not contain
// characters such as & or <.
template <std::size_t N>
std::string to_plist(const Value (&values)[N]) {
  std::string out =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
      "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
      "<plist version=\"1.0\">\n<dict>\n";
  for (const Value& v : values) {
    out += "\t<key>";
    out += v.key;
    out += "</key>\n\t";
    // Large enough for either form: the longest int takes 11 characters and %g at its default
    // precision about 13, plus some 20 for the tags.
    char number[64];
    if (v.text) {
      out += "<string>";
      out += v.text;
      out += "</string>\n";
    } else if (v.integer) {
      // The cast matches %d, which expects an int; passing the double itself would be undefined
      // behaviour.
      std::snprintf(number, sizeof number, "<integer>%d</integer>\n", static_cast<int>(v.number));
      out += number;
    } else {
      // %g drops trailing zeros, so 1.0 is written as 1 and 0.92 as 0.92; six significant digits
      // are kept.
      std::snprintf(number, sizeof number, "<real>%g</real>\n", v.number);
      out += number;
    }
  }
  out += "</dict>\n</plist>\n";
  return out;
}

}  // namespace

std::string particle_plist(std::string_view name) {
  // The whole file name must match, extension included. Any other name gives an empty text, which
  // the caller has to tell apart from a real list.
  if (name == "attrection_star.plist") return to_plist(kStarBurst);
  if (name == "flower-hd.plist") return to_plist(kFlowerGlow);
  return "";
}

}  // namespace dusk::assets
