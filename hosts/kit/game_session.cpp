/*
 * Forwards a host's surface, frame, input and life-cycle events to one director and one game. The
 * first usable surface starts either the custom launch or the game, and later ones reach the
 * game's native init. Frames, touches and Back go straight to the director, while background
 * changes pass a flag first, which drops repeated reports.
 */
#include "hosts/kit/game_session.h"

#include "engine/ports/log.h"
#include "engine/scene/layer.h"
#include "game/app/game.h"

namespace dusk::kit {

GameSession::GameSession(Services services, Launch launch)
    : director_(std::move(services)), game_(std::make_unique<game::Game>(director_)), launch_(std::move(launch)) {}

// The game's screens go before the director's services are torn down.
GameSession::~GameSession() { game_.reset(); }

void GameSession::surface_created(int width, int height) {
  if (width <= 0 || height <= 0) {
    log_format(director_.logger(), "host: a %dx%d surface; ignored", width, height);
    return;
  }
  // Only the first accepted surface takes the launch: started_ is set before the call, so the next
  // surface falls through to native_init.
  if (!started_ && launch_) {
    started_ = true;
    launch_(director_, width, height);
    return;
  }
  started_ = true;
  game_->native_init(width, height);
}

void GameSession::surface_resized(int width, int height) {
  if (width <= 0 || height <= 0) return;
  director_.set_frame_size({static_cast<float>(width), static_cast<float>(height)});
}

bool GameSession::step(double dt, bool draw) {
  // The frame counter tells whether main_loop ran a frame; a call that leaves it unchanged returns
  // false.
  const long before = director_.frames();
  director_.main_loop(dt, draw);
  return director_.frames() != before;
}

void GameSession::touches_began(const std::vector<Touch>& t) { director_.touches_began(t); }
void GameSession::touches_moved(const std::vector<Touch>& t) { director_.touches_moved(t); }
void GameSession::touches_ended(const std::vector<Touch>& t) { director_.touches_ended(t); }
void GameSession::touches_cancelled(const std::vector<Touch>& t) { director_.touches_cancelled(t); }
void GameSession::touches(TouchPhase phase, const std::vector<Touch>& t) {
  switch (phase) {
    case TouchPhase::kBegan:
      touches_began(t);
      break;
    case TouchPhase::kMoved:
      touches_moved(t);
      break;
    case TouchPhase::kEnded:
      touches_ended(t);
      break;
    case TouchPhase::kCancelled:
      touches_cancelled(t);
      break;
  }
}

void GameSession::back_key() { director_.back_key(); }

void GameSession::enter_background() {
  if (backgrounded_) return;
  backgrounded_ = true;
  game_->on_background();
}

void GameSession::enter_foreground() {
  if (!backgrounded_) return;
  backgrounded_ = false;
  game_->on_foreground();
}

Layer* GameSession::layer() const {
  // Null without a running scene, so callers such as dump_lines test the result.
  Scene* s = director_.running_scene();
  return s ? s->layer() : nullptr;
}

}  // namespace dusk::kit
