/*
 * Checks particle effects from the plist text to the quads on screen. A plist is parsed into a
 * dictionary, the dictionary becomes a ParticleConfig with range checks and defaults, and the
 * director's config cache hands that config to the emitters that name the file. Emitters then run
 * as children of a layer while world.frames() moves time on at 60 frames a second, and the tests
 * read live counts, log lines and recorded quads. Files have to be written before the first
 * emitter or warm-up asks for them, because a loaded list is not read again.
 */
#include "engine/scene/particles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "engine/ports/random.h"
#include "engine/scene/particle_config_cache.h"
#include "tests/engine/engine_fixture.h"

namespace dusk::test {
namespace {

// A particle-designer file as the tools write it (keys in their order, reals everywhere).
constexpr std::string_view kStarPlist = R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0">
<dict>
  <key>angle</key><real>270</real>
  <key>angleVariance</key><real>15</real>
  <key>blendFuncDestination</key><integer>1</integer>
  <key>blendFuncSource</key><integer>770</integer>
  <key>duration</key><real>1.5</real>
  <key>emitterType</key><real>0</real>
  <key>finishColorAlpha</key><real>0.25</real>
  <key>finishColorBlue</key><real>0.5</real>
  <key>finishColorGreen</key><real>0.75</real>
  <key>finishColorRed</key><real>1</real>
  <key>finishColorVarianceAlpha</key><real>0</real>
  <key>finishColorVarianceBlue</key><real>0.05</real>
  <key>finishColorVarianceGreen</key><real>0</real>
  <key>finishColorVarianceRed</key><real>0</real>
  <key>finishParticleSize</key><real>2</real>
  <key>finishParticleSizeVariance</key><real>1</real>
  <key>gravityx</key><real>5</real>
  <key>gravityy</key><real>-120</real>
  <key>maxParticles</key><real>64</real>
  <key>maxRadius</key><real>100</real>
  <key>particleLifespan</key><real>0.8</real>
  <key>particleLifespanVariance</key><real>0.1</real>
  <key>radialAccelVariance</key><real>3</real>
  <key>radialAcceleration</key><real>-10</real>
  <key>rotationEnd</key><real>180</real>
  <key>rotationEndVariance</key><real>30</real>
  <key>rotationStart</key><real>0</real>
  <key>rotationStartVariance</key><real>10</real>
  <key>sourcePositionVariancex</key><real>12</real>
  <key>sourcePositionVariancey</key><real>6</real>
  <key>sourcePositionx</key><real>160</real>
  <key>sourcePositiony</key><real>240</real>
  <key>speed</key><real>150</real>
  <key>speedVariance</key><real>25</real>
  <key>startColorAlpha</key><real>1</real>
  <key>startColorBlue</key><real>0.2</real>
  <key>startColorGreen</key><real>0.9</real>
  <key>startColorRed</key><real>1</real>
  <key>startColorVarianceAlpha</key><real>0</real>
  <key>startColorVarianceBlue</key><real>0.1</real>
  <key>startColorVarianceGreen</key><real>0.1</real>
  <key>startColorVarianceRed</key><real>0</real>
  <key>startParticleSize</key><real>24</real>
  <key>startParticleSizeVariance</key><real>6</real>
  <key>tangentialAccelVariance</key><real>2</real>
  <key>tangentialAcceleration</key><real>4</real>
  <key>textureFileName</key><string>spark.png</string>
</dict>
</plist>
)";

// Builds a plist from key/value pairs of reals (and a texture name, when given).
std::string plist_of(std::initializer_list<std::pair<const char*, double>> reals, const char* texture = nullptr) {
  // std::to_string writes plain decimals, so 1.0 becomes "1.000000" and 1e300 a number of 301
  // digits before the point. Text such as "nan" or a non-real type cannot be made here, so tests
  // that need those write their XML by hand. Keys and texture names go in unescaped and must not
  // contain markup characters.
  std::string xml = "<plist version=\"1.0\"><dict>";
  for (const auto& [k, v] : reals) xml += "<key>" + std::string(k) + "</key><real>" + std::to_string(v) + "</real>";
  if (texture) xml += "<key>textureFileName</key><string>" + std::string(texture) + "</string>";
  return xml + "</dict></plist>";
}

// A steady emitter without any variance: every particle sits still at the centre.
const std::string kStillPlist = plist_of({{"maxParticles", 10},
                                          {"duration", -1},
                                          {"particleLifespan", 1.0},
                                          {"particleLifespanVariance", 0},
                                          {"speed", 0},
                                          {"speedVariance", 0},
                                          {"angleVariance", 0},
                                          {"startParticleSize", 8},
                                          {"startParticleSizeVariance", 0},
                                          {"finishParticleSize", -1},
                                          {"rotationStart", 90},
                                          {"rotationEnd", 90},
                                          {"startColorRed", 1},
                                          {"startColorGreen", 0},
                                          {"startColorBlue", 0},
                                          {"startColorAlpha", 1},
                                          {"finishColorRed", 1},
                                          {"finishColorGreen", 0},
                                          {"finishColorBlue", 0},
                                          {"finishColorAlpha", 1}});

class ParticlesTest : public ::testing::Test {
 protected:
  // The layer keeps the new node and the caller gets a plain pointer to it, valid as long as the
  // node stays in the layer. The file is looked up inside create, so loading and its log lines
  // happen before this returns.
  ParticleEmitter* add_emitter(std::string_view file, Vec2 at = {512, 384}) {
    ParticleEmitter* e = layer->add_child(ParticleEmitter::create(director, file));
    e->set_position(at);
    return e;
  }

  // director comes out of world and layer out of director, so these three must be declared in this
  // order. World is a fresh one for each test, with its own assets, caches and log.
  World world;
  Director& director = world.director();
  TestLayer* layer = run_test_scene(director);
};

TEST_F(ParticlesTest, ReadsTheStandardParticleDesignerKeys) {
  auto dict = parse_plist(kStarPlist, nullptr);
  ASSERT_TRUE(dict);
  std::string error;
  auto c = particle_config_from_plist(*dict, &error);
  ASSERT_TRUE(c) << error;
  EXPECT_EQ(c->max_particles, 64);
  EXPECT_EQ(c->duration, 1.5f);
  // The f suffix matters: 0.8 has no exact binary form, so the stored float equals 0.8f but not
  // the double 0.8.
  EXPECT_EQ(c->lifespan, 0.8f);
  EXPECT_EQ(c->lifespan_variance, 0.1f);
  EXPECT_EQ(c->speed, 150);
  EXPECT_EQ(c->speed_variance, 25);
  EXPECT_EQ(c->angle, 270);
  EXPECT_EQ(c->angle_variance, 15);
  // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
  EXPECT_EQ(c->gravity, (Vec2{5, -120}));
  EXPECT_EQ(c->position_variance, (Vec2{12, 6}));
  EXPECT_EQ(c->radial_accel, -10);
  EXPECT_EQ(c->radial_accel_variance, 3);
  EXPECT_EQ(c->tangential_accel, 4);
  EXPECT_EQ(c->tangential_accel_variance, 2);
  EXPECT_EQ(std::tuple(c->start_color.r, c->start_color.g, c->start_color.b, c->start_color.a),
            std::tuple(1.0f, 0.9f, 0.2f, 1.0f));
  EXPECT_EQ(std::tuple(c->start_color_variance.g, c->start_color_variance.b), std::tuple(0.1f, 0.1f));
  // The four finish values all differ, so a mix-up of any two channels shows here. In the start
  // colour red and alpha are both 1, and swapping those would go unseen.
  EXPECT_EQ(std::tuple(c->finish_color.r, c->finish_color.g, c->finish_color.b, c->finish_color.a),
            std::tuple(1.0f, 0.75f, 0.5f, 0.25f));
  EXPECT_EQ(c->finish_color_variance.b, 0.05f);
  EXPECT_EQ(c->start_size, 24);
  EXPECT_EQ(c->start_size_variance, 6);
  EXPECT_EQ(c->finish_size, 2);
  EXPECT_EQ(c->finish_size_variance, 1);
  EXPECT_EQ(std::tuple(c->rotation_start, c->rotation_start_variance, c->rotation_end, c->rotation_end_variance),
            std::tuple(0.0f, 10.0f, 180.0f, 30.0f));
  // The two blend keys of the file, source 770 and destination 1, end up as this single flag.
  EXPECT_TRUE(c->additive);
  EXPECT_EQ(c->texture_file, "spark.png");
}

TEST_F(ParticlesTest, KeysAFileLacksKeepTheirDefaults) {
  // The dictionary is a temporary that is gone after this statement, so the config has to hold its
  // own copies of what it read.
  auto c = particle_config_from_plist(*parse_plist(plist_of({{"speed", 5}}), nullptr), nullptr);
  ASSERT_TRUE(c);
  // Expected values come from a default-constructed config, so the test follows the struct when
  // its defaults change. Only speed is in the file, and 5 shows that the key was read at all.
  const ParticleConfig d;
  EXPECT_EQ(c->speed, 5);
  EXPECT_EQ(c->max_particles, d.max_particles);
  EXPECT_EQ(c->lifespan, d.lifespan);
  EXPECT_FALSE(c->additive);
  EXPECT_TRUE(c->texture_file.empty());
}

TEST_F(ParticlesTest, ValuesNoEmitterCanRunWithAreRejectedWithTheKey) {
  struct Case {
    std::string xml;
    const char* reason;
  };
  // The first two rows have the right type but a value no emitter can use. The last three have the
  // wrong type for their key, which plist_of cannot write. The reason has to contain the key, so
  // that a log line leads to the damaged entry.
  const Case cases[] = {
      {plist_of({{"emitterType", 1}}), "emitterType"},
      {plist_of({{"particleLifespan", 0}}), "particleLifespan"},
      {"<plist><dict><key>speed</key><string>fast</string></dict></plist>", "\"speed\""},
      {"<plist><dict><key>gravityy</key><array/></dict></plist>", "\"gravityy\""},
      {"<plist><dict><key>textureFileName</key><integer>3</integer></dict></plist>", "textureFileName"},
  };
  for (const Case& c : cases) {
    auto dict = parse_plist(c.xml, nullptr);
    // All these texts are well-formed property lists, so the refusal below has to come from
    // building the config and not from parsing.
    ASSERT_TRUE(dict) << c.xml;
    std::string error;
    EXPECT_FALSE(particle_config_from_plist(*dict, &error)) << c.xml;
    EXPECT_NE(error.find(c.reason), std::string::npos) << c.xml << ": " << error;
  }
}

TEST_F(ParticlesTest, EmitsAtMaxOverLifespanAndExpiresAfterItsLifespan) {
  world.assets.write_file("star.plist", kStarPlist);
  ParticleEmitter* e = add_emitter("star.plist");
  EXPECT_TRUE(world.log.lines.empty());
  EXPECT_EQ(e->describe(), "particles=star.plist");
  // 64 particles over 0.8 s: 80 a second.
  world.frames(30);
  // 30 frames are 0.5 s, and 80 a second gives 40. Nothing has expired yet, as the shortest life
  // is 0.8 - 0.1 = 0.7 s.
  EXPECT_NEAR(static_cast<double>(e->live_count()), 40, 1.5);
  std::size_t most = 0;
  for (int i = 0; i < 60; ++i) {
    world.frames(1);
    most = std::max(most, e->live_count());
  }
  // These 60 frames reach the 1.5 s mark. Births and deaths balance near 80 x 0.8 = 64, which is
  // also maxParticles and so a hard limit. The lower bound of 60 leaves room for lifespans that
  // vary by 0.1 s.
  EXPECT_LE(most, 64u);
  EXPECT_GE(most, 60u);
  // Particles are still in flight at the 1.5 s mark, and the emitter still counts as active.
  EXPECT_TRUE(e->active());
  // Emission ends at 1.5 s; the last particle lives at most 0.9 s more.
  world.frames(static_cast<int>((1.5 + 0.9) * 60) - 90 + 3);
  // Counted from the start the last particle is gone by frame 144, and 90 have been played, so 54
  // are left. The 3 spare frames also absorb a fraction lost in the cast to int.
  EXPECT_EQ(e->live_count(), 0u);
  EXPECT_FALSE(e->active());
  // Two more seconds show that an emitter with a finite duration does not start over.
  world.frames(120);
  EXPECT_EQ(e->live_count(), 0u);
  // It stays in the scene as a node.
  ASSERT_EQ(layer->children().size(), 1u);
  EXPECT_EQ(layer->children()[0].get(), e);
}

// Numbers are range-checked before any conversion: a damaged value is clamped (NaN and
// infinities keep the default), named in a note, and the rest of the file still counts.
TEST_F(ParticlesTest, NumbersOutOfRangeAreClampedAndNamed) {
  const ParticleConfig d;
  struct Case {
    std::string xml;
    const char* note;  // null: a value that needs none
    std::function<bool(const ParticleConfig&)> holds;
  };
  // Puts a sound speed of 7 before the key under test, so each case can also check that one bad
  // number does not spoil the others. The value is passed as text because "nan", "-inf" and "3e9"
  // must reach the parser as they are written.
  auto real = [](const char* key, const char* value) {
    return "<plist><dict><key>speed</key><real>7</real><key>" + std::string(key) + "</key><real>" + value +
           "</real></dict></plist>";
  };
  // -2147483649 and 3e9 lie just outside and well outside a 32-bit int, where converting a
  // floating-point number is undefined in C++; the check must come first. An emitterType of 1
  // makes a file unusable, but a value that is neither 0 nor 1 only earns a note. Rows with nan or
  // -inf compare with d, the untouched defaults.
  const Case cases[] = {
      {real("emitterType", "1e300"), "emitterType 1e+300 is neither 0 nor 1", [](auto&) { return true; }},
      {real("emitterType", "-2147483649"), "emitterType", [](auto&) { return true; }},
      {real("maxParticles", "1e300"), "clamped to 10000", [](auto& c) { return c.max_particles == 10000; }},
      {real("maxParticles", "3e9"), "clamped to 10000", [](auto& c) { return c.max_particles == 10000; }},
      {real("maxParticles", "0"), "clamped to 1", [](auto& c) { return c.max_particles == 1; }},
      {real("maxParticles", "nan"), "not a finite number", [&](auto& c) { return c.max_particles == d.max_particles; }},
      {real("angle", "nan"), "angle nan", [&](auto& c) { return c.angle == d.angle; }},
      {real("gravityy", "-inf"), "gravityy -inf", [&](auto& c) { return c.gravity.y == d.gravity.y; }},
      {real("startParticleSize", "1e300"), "clamped to 1e+06", [](auto& c) { return c.start_size == 1e6f; }},
      // Compared as it is, never converted: no GL blend factor, so plain alpha blending.
      {real("blendFuncDestination", "1e300"), nullptr, [](auto& c) { return !c.additive; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.xml);
    auto dict = parse_plist(c.xml, nullptr);
    ASSERT_TRUE(dict);
    std::string error;
    std::vector<std::string> notes;
    auto config = particle_config_from_plist(*dict, &error, &notes);
    ASSERT_TRUE(config) << error;
    // Exactly one note per damaged number, and none for the blend row, so a sound value such as
    // speed must not be reported either.
    ASSERT_EQ(notes.size(), c.note ? 1u : 0u);
    if (c.note) {
      EXPECT_NE(notes[0].find(c.note), std::string::npos) << notes[0];
    }
    EXPECT_TRUE(c.holds(*config));
    EXPECT_EQ(config->speed, 7);
  }

  // In the game: one line names the file and what was clamped, and the effect plays.
  world.assets.write_file("huge.plist", plist_of({{"maxParticles", 1e300}, {"duration", -1}, {"emitterType", 1e300}}));
  // Two emitters use the same file but one line is logged. Both damaged values share that line,
  // emitterType first and then maxParticles.
  ParticleEmitter* e = add_emitter("huge.plist");
  add_emitter("huge.plist");
  ASSERT_EQ(world.log.lines.size(), 1u);
  // rfind with position 0 can match only at the very start, so a result of 0 means the line begins
  // with this text.
  EXPECT_EQ(world.log.lines[0].rfind("particles: \"huge.plist\" has values out of range: emitterType", 0), 0u)
      << world.log.lines[0];
  EXPECT_NE(world.log.lines[0].find("maxParticles 1e+300 is outside 1 to 10000, clamped to 10000"), std::string::npos)
      << world.log.lines[0];
  EXPECT_EQ(e->config().max_particles, 10000);
  world.frames(5);
  EXPECT_GT(e->live_count(), 0u);
}

TEST_F(ParticlesTest, DrawsATexturedQuadPerParticleAroundTheNodePosition) {
  world.assets.write_file("star.plist", kStarPlist);
  ParticleEmitter* e = add_emitter("star.plist", {300, 500});
  // 20 frames are a third of a second, short of the 0.7 s minimum life, so every particle emitted
  // so far is still there to be drawn.
  world.frames(20);
  ASSERT_GT(e->live_count(), 0u);
  const TextureId spark = director.textures().get("spark.png")->id;
  // The emitter is the layer's only child, so the number of quads can be compared directly with
  // its live count.
  ASSERT_EQ(world.renderer.quads.size(), e->live_count());
  for (const DrawQuad& q : world.renderer.quads) {
    EXPECT_EQ(q.texture, spark);
    EXPECT_EQ(q.blend, BlendMode::kAdditive);
    // The centre does not depend on a particle's size or rotation. The limit of 80 used below adds
    // up as follows: a third of a second at 175 is about 58, gravity adds about 7, and the far
    // corner of the 12 x 6 spread about 13, some 78 in all.
    const Vec2 c = quad_centre(q);
    // Within reach of 20 frames of flight: speed 175 plus gravity, from a 12 x 6 spread.
    EXPECT_LT(std::hypot(c.x - 300, c.y - 500), 80) << c.x << "," << c.y;
    // Falling down and away: the emission angle is 270 degrees.
    EXPECT_LT(c.y, 500 + 6 + 1e-3f);
  }
}

TEST_F(ParticlesTest, QuadsShowEachParticlesSizeRotationAndColour) {
  world.assets.write_file("still.plist", kStillPlist);
  ParticleEmitter* e = add_emitter("still.plist", {100, 200});
  // The start and finish alpha are both 1, so the node's opacity alone decides the alpha of the
  // quads, and 128 arrives unchanged.
  e->set_opacity(128);
  world.frames(30);
  // 10 particles over a life of 1 s make 10 a second, so 5 after half a second, give or take one
  // at the moment of emission.
  EXPECT_NEAR(static_cast<double>(e->live_count()), 5, 1);
  ASSERT_FALSE(world.renderer.quads.empty());
  for (const DrawQuad& q : world.renderer.quads) {
    EXPECT_EQ(q.texture, 0u) << "no textureFileName: untextured squares";
    EXPECT_EQ(q.blend, BlendMode::kAlpha);
    EXPECT_EQ(std::tuple(q.r, q.g, q.b, q.a), std::tuple(255, 0, 0, 128));
    // An 8 px square centred on the node, turned a quarter clockwise: its bottom-left
    // corner is now the top-left one.
    EXPECT_NEAR(q.pos[0].x, 96, 1e-3f);
    // Unturned, this corner is at offset (-4, -4) from the node at (100, 200). A quarter turn
    // clockwise takes (x, y) to (y, -x), here (-4, 4), which gives (96, 204). The particles differ
    // in age yet all measure 8 px, so a finishParticleSize of -1 keeps the start size instead of
    // shrinking towards -1.
    EXPECT_NEAR(q.pos[0].y, 204, 1e-3f);
    EXPECT_NEAR(q.pos[3].x, 104, 1e-3f);
    // The opposite corner, from offset (4, 4) to (4, -4). Checking both fixes the size as well as
    // the turn.
    EXPECT_NEAR(q.pos[3].y, 196, 1e-3f);
  }
  // Emitting forever, the count settles at the maximum.
  world.frames(600);
  EXPECT_TRUE(e->active());
  // With lives of exactly 1 s one particle expires about when the next is born, so 9 is a normal
  // count between the two.
  EXPECT_GE(e->live_count(), 9u);
  EXPECT_LE(e->live_count(), 10u);
}

TEST_F(ParticlesTest, AFileIsReadOnceAndSharedByEveryEmitter) {
  world.assets.write_file("star.plist", kStarPlist);
  ParticleEmitter* a = add_emitter("star.plist");
  ParticleEmitter* b = add_emitter("star.plist");
  // The cache counts loads per file name, and the second emitter must find the first one's entry.
  // The texture behind the list is shared in the same way.
  EXPECT_EQ(director.particle_configs().load_count("star.plist"), 1);
  EXPECT_EQ(director.textures().load_count("spark.png"), 1);
  EXPECT_EQ(a->config().max_particles, b->config().max_particles);
  // A later scene does not read it again either.
  MadeScene next = make_scene(director);
  // The emitter goes in before the scene is moved to the director, so the new scene starts with it
  // in place.
  next.layer->add_child(ParticleEmitter::create(director, "star.plist"));
  director.replace_scene(std::move(next.scene));
  world.frames(1);
  // The count belongs to the director, not to a scene, so replacing the scene neither clears the
  // entry nor adds a load.
  EXPECT_EQ(director.particle_configs().load_count("star.plist"), 1);
}

TEST_F(ParticlesTest, ABadFileLogsOnceAndPlaysTheDefaultEffect) {
  struct Case {
    const char* file;
    const char* contents;  // null: absent
    const char* reason;
  };
  const Case cases[] = {
      {"gone.plist", nullptr, "file not found"},
      {"broken.plist", "<plist><dict><key>maxParticles</key><real>3", "XML error"},
      {"radius.plist", "<plist><dict><key>emitterType</key><integer>1</integer></dict></plist>", "emitterType"},
  };
  const ParticleConfig defaults;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    // A null leaves the file unwritten, which is how gone.plist comes to be absent.
    if (c.contents) world.assets.write_file(c.file, c.contents);
    ParticleEmitter* e = add_emitter(c.file);
    // The second emitter of the same bad file must not log again; the failure is kept just as a
    // good list would be.
    add_emitter(c.file);
    const std::string head = std::string("particles: cannot load \"") + c.file + "\" (";
    ASSERT_EQ(world.log.count_containing(head), 1);
    for (const std::string& line : world.log.lines) {
      // The world is shared by all three cases, so its log still holds lines of the earlier files.
      // Only the line that starts with this file's head is examined.
      if (line.find(head) != 0) continue;
      EXPECT_NE(line.find(c.reason), std::string::npos) << line;
      EXPECT_TRUE(line.ends_with("); playing the default effect")) << line;
    }
    // The unclosed file asks for 3 particles, but a value from a file that failed to parse must
    // not leak into the fallback.
    EXPECT_EQ(e->config().max_particles, defaults.max_particles);
    EXPECT_EQ(e->config().duration, defaults.duration);
    world.frames(10);
    EXPECT_GT(e->live_count(), 0u);
    EXPECT_FALSE(world.renderer.quads.empty());
  }
  // One line per case and nothing else: neither the second emitters nor the frames played in
  // between add to the log.
  EXPECT_EQ(world.log.lines.size(), std::size(cases));
}

TEST_F(ParticlesTest, AWarmUpReadsEveryGoodListOnceAndLeavesBadOnesToTheirFirstEmitter) {
  world.assets.write_file("star.plist", kStarPlist);
  world.assets.write_file("broken.plist", "<plist><dict><key>maxParticles</key><real>3");
  world.assets.write_file("clamped.plist", plist_of({{"maxParticles", 1e300}, {"duration", -1}}));
  warm_up_particles(director);
  // Compared with an empty vector instead of calling empty(), so a failure prints the lines
  // themselves.
  EXPECT_EQ(world.log.lines, std::vector<std::string>{}) << "the warm-up reports nothing";
  EXPECT_EQ(director.particle_configs().load_count("star.plist"), 1);
  // The warmed list is the one an emitter gets later, without reading the file again.
  world.assets.remove("star.plist");
  // The file has just been removed, so an emitter that went back to the disk would get the default
  // effect and a log line. 64 particles show that the warmed list was used.
  ParticleEmitter* star = add_emitter("star.plist");
  EXPECT_EQ(director.particle_configs().load_count("star.plist"), 1);
  EXPECT_EQ(star->config().max_particles, 64);
  // A list that cannot be used, or is used only with its values clamped, is reported by its
  // first emitter exactly as without a warm-up.
  add_emitter("broken.plist");
  add_emitter("clamped.plist");
  EXPECT_EQ(world.log.count_containing("particles: cannot load \"broken.plist\" (XML error"), 1);
  EXPECT_EQ(world.log.count_containing("particles: \"clamped.plist\" has values out of range"), 1);
  // One line for the broken list and one for the clamped one. The good list adds none, even though
  // its file is gone by now.
  EXPECT_EQ(world.log.lines.size(), 2u);
}

TEST_F(ParticlesTest, EffectsNeverDrawFromTheGamesRandomSource) {
  world.assets.write_file("star.plist", kStarPlist);
  add_emitter("star.plist");
  // The effect is over after at most 2.4 s, or 144 frames, so 200 frames cover all of its random
  // spread in position, speed and colour.
  world.frames(200);
  Mt19937Random fresh(12345);  // the world's seed
  // Both generators start from the same seed. Had an emitter taken even one number from the
  // world's generator, the two sequences would be out of step here.
  for (int i = 0; i < 5; ++i) EXPECT_EQ(world.random.next_u32(), fresh.next_u32());
}

TEST_F(ParticlesTest, AnEffectPlaysTheSameWayEveryRun) {
  // Builds a World of its own on each call, so no cache, clock or generator carries over between
  // the runs. After 45 frames, 0.75 s, the shortest lives of 0.7 s can already have ended, so
  // expiry is part of what must repeat.
  auto run = [](std::vector<Vec2>* centres) {
    World w;
    w.assets.write_file("star.plist", kStarPlist);
    TestLayer* l = run_test_scene(w.director());
    l->add_child(ParticleEmitter::create(w.director(), "star.plist"))->set_position(512, 384);
    w.frames(45);
    for (const DrawQuad& q : w.renderer.quads) centres->push_back(quad_centre(q));
  };
  std::vector<Vec2> first, second;
  run(&first);
  run(&second);
  ASSERT_FALSE(first.empty());
  // An exact comparison of positions and their order, without tolerance: the same steps on the
  // same machine have to give the same floats. The check above keeps two empty lists from passing.
  EXPECT_EQ(first, second);
}

}  // namespace
}  // namespace dusk::test
