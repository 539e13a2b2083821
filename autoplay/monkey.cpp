/*
 * Drives a headless game with random input for a set stretch of game time and gathers counts into
 * a report, which can then be printed. Each pass of the run performs one action, either a random
 * step or a solving routine, and then samples the screen states, node and texture peaks, sounds
 * and store writes. Sounds and writes are emptied once counted, so the next pass sees only its
 * own. Screen coverage is kept per hour of game time and starts afresh with each hour.
 */
#include "autoplay/monkey.h"

#include <algorithm>
#include <random>
#include <vector>

#include "engine/scene/layer.h"

namespace dusk::autoplay {

namespace {

constexpr Rect kScreen{{0, 0}, {1024, 768}};
constexpr double kHour = 3600;

std::size_t count_nodes(const Node& n) {
  std::size_t total = 1;
  for (const auto& c : n.children()) total += count_nodes(*c);
  return total;
}

class Monkey {
 public:
  Monkey(HeadlessHost& host, std::uint32_t seed) : host_(host), rng_(seed) {}

  void step() {
    // Out of 1000: 78% taps on a node, 7% taps anywhere, 11% drags, 1.5% Back, 1.7% pauses and
    // 0.8% new surfaces.
    const int roll = uniform(0, 999);
    // Back is rare: it leaves a level at once, and the soak should get deep into the game.
    if (roll < 780) {
      tap_node();
    } else if (roll < 850) {
      host_.tap(static_cast<float>(uniform(0, 1023)), static_cast<float>(uniform(0, 767)));
    } else if (roll < 960) {
      drag();
    } else if (roll < 975) {
      host_.back();
    } else if (roll < 992) {
      host_.pause();
      host_.wait(uniform(0, 120) / 60.0);
      host_.resume();
    } else {
      // The host lost its context in the background and re-created the surface.
      static constexpr int kSizes[][2] = {{1024, 768}, {1280, 720}, {800, 1280}, {2048, 1536}};
      const auto& s = kSizes[uniform(0, 3)];
      host_.surface(s[0], s[1]);
    }
    // Runs at least one frame, so game time moves on even when a tap or drag found no target.
    host_.frames(uniform(1, 45));
  }

 private:
  int uniform(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }

  // A point inside a random on-screen node of the running scene's layer, if any.
  bool pick_point(Vec2* p) {
    Layer* layer = host_.layer();
    if (!layer) return false;
    std::vector<Rect> boxes;
    // Only the layer's direct children are candidates; those with an empty box or wholly off the
    // screen are passed over.
    for (const auto& c : layer->children()) {
      const Rect b = c->bounding_box();
      if (b.size.width > 0 && b.size.height > 0 && b.intersects(kScreen)) boxes.push_back(b);
    }
    if (boxes.empty()) return false;
    const Rect& b = boxes[static_cast<std::size_t>(uniform(0, static_cast<int>(boxes.size()) - 1))];
    // The point is clamped because a box may hang over the edge: with its left side at -100, a
    // width of 300 and fx 0.2, x is -40 and becomes 0.
    const float fx = static_cast<float>(uniform(0, 1000)) / 1000.0f;
    const float fy = static_cast<float>(uniform(0, 1000)) / 1000.0f;
    *p = {std::clamp(b.min_x() + fx * b.size.width, 0.0f, 1023.0f),
          std::clamp(b.min_y() + fy * b.size.height, 0.0f, 767.0f)};
    return true;
  }

  void tap_node() {
    Vec2 p;
    if (pick_point(&p)) host_.tap(p.x, p.y);
  }

  void drag() {
    Vec2 from, to;
    // Both ends are chosen before the press, so a press is always followed by its release.
    if (!pick_point(&from) || !pick_point(&to)) return;
    host_.down(from.x, from.y);
    const int steps = uniform(1, 8);
    // Counting from 1 makes the last move land on the release point: four steps give t = 0.25,
    // 0.5, 0.75 and 1.
    for (int i = 1; i <= steps; ++i) {
      const float t = static_cast<float>(i) / static_cast<float>(steps);
      host_.move(from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t);
      host_.frames(1);
    }
    host_.up(to.x, to.y);
  }

  HeadlessHost& host_;
  std::mt19937 rng_;
};

}  // namespace

MonkeyReport run_monkey(HeadlessHost& host, double seconds, std::uint32_t seed, bool guided) {
  MonkeyReport report;
  report.guided = guided;
  Director& d = host.director();
  auto previous = d.on_scene_changed;
  d.on_scene_changed = [&report, previous](Scene& s) {
    if (previous) previous(s);
    if (Layer* l = s.layer()) ++report.scenes[std::string(l->class_name())];
  };
  // The handler sees only later changes, so the scene already running is counted here.
  if (Scene* s = d.running_scene(); s && s->layer()) ++report.scenes[std::string(s->layer()->class_name())];

  host.keep_records(false);
  host.audio().set_keep(true);
  host.recording_store().set_keep(true);
  Monkey monkey(host, seed);
  // A separate generator with a different seed keeps the guide's draws from shifting the monkey's
  // sequence.
  std::mt19937 guide_rng(seed ^ 0x9e3779b9u);
  Reach reach;
  Guide guide(host, guide_rng, reach);
  const double start = host.now();
  double hour_start = start;
  while (host.now() - start < seconds && !host.stopped()) {
    if (host.now() - hour_start >= kHour) {
      report.hours.push_back(reach);
      // The guide holds a reference to this same object, so emptying it in place makes the guide
      // aim at everything again.
      reach = Reach{};
      // Advancing by a whole hour, not to the current time, stops drift: a check at 3602 s still
      // puts the next boundary at 7200 s.
      hour_start += kHour;
    }
    // Random input most of the time; a solving routine now and then carries the run on.
    if (guided && guide_rng() % 100 < 40) {
      guide.act();
    } else {
      monkey.step();
    }
    reach.observe(host);
    ++report.steps;
    // Peaks are sampled between actions, so a spike within one goes unseen.
    if (Scene* s = d.running_scene()) report.peak_live_nodes = std::max(report.peak_live_nodes, count_nodes(*s));
    report.peak_textures = std::max(report.peak_textures, host.renderer().live_textures());

    for (const auto& e : host.audio().events()) {
      if (e.what != "effect") continue;
      if (e.file == "findclue.mp3") ++report.finds;
      if (e.file == "lockupsound.mp3") ++report.arrests;
    }
    host.audio().clear();
    // Counts writes, not distinct keys: a level won twice adds two if its key is written both
    // times.
    for (const std::string& k : host.store_writes()) {
      if (k.starts_with("level")) ++report.levels_won;
      if (k.starts_with("case")) ++report.cases_solved;
    }
    host.recording_store().clear();
  }
  // Stores the unfinished last hour; a run of zero seconds still gets one entry, with nothing
  // reached.
  if (host.now() > hour_start || report.hours.empty()) report.hours.push_back(reach);
  report.game_seconds = host.now() - start;
  // The handler refers to the local report, so it must be taken off before returning.
  d.on_scene_changed = previous;
  return report;
}

void print_report(const MonkeyReport& r, std::ostream& out) {
  out << "monkey: " << r.game_seconds << " s of game time, " << r.steps << " steps\n";
  out << "monkey: scenes visited:";
  for (const auto& [name, n] : r.scenes) out << ' ' << name << '=' << n;
  out << '\n';
  out << "monkey: finds " << r.finds << ", levels won " << r.levels_won << ", arrests " << r.arrests
      << ", cases solved " << r.cases_solved << '\n';
  out << "monkey: peak live nodes " << r.peak_live_nodes << ", peak live textures " << r.peak_textures << '\n';
  // Stays true only if no hour lacks anything, and a short last hour is held to the same measure.
  bool complete = true;
  for (std::size_t h = 0; h < r.hours.size(); ++h) {
    const Reach& reach = r.hours[h];
    out << "monkey: hour " << h + 1 << ": reach " << reach.reached_count() << " of " << reach.total_count()
        << " (every screen visited, every search won and lost, every finale at its evidence, both picks,"
           " its task done, both verdicts)\n";
    for (const auto& [screen, states] : reach.states()) {
      out << "monkey: hour " << h + 1 << ": " << screen << ":";
      for (const std::string& s : states) out << " [" << s << "]";
      out << '\n';
    }
    const std::vector<std::string> missing = reach.missing();
    if (!missing.empty()) {
      complete = false;
      out << "monkey: hour " << h + 1 << ": unreached:";
      for (const std::string& m : missing) out << " [" << m << "]";
      out << '\n';
    }
  }
  if (complete) out << "monkey: reach complete in every hour\n";
  out.flush();
}

}  // namespace dusk::autoplay
