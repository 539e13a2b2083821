// The mouse as one finger, the Back keys, full screen and the window's life-cycle events, sent
// through SDL's own queue as a window would send them.
#include "hosts/desktop/input_mapper.h"

#include <gtest/gtest.h>

#include <vector>

namespace dusk::desktop {
namespace {

using K = HostEvent::Kind;

class InputMapperTest : public ::testing::Test {
 protected:
  // Only SDL's event subsystem is started, so these tests need no window or video driver.
  static void SetUpTestSuite() { ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS), 0) << SDL_GetError(); }
  static void TearDownTestSuite() { SDL_Quit(); }
  // SDL's queue is shared by the whole process. An event left in it would be mapped by the next
  // run() and upset the exact counts the tests check.
  void SetUp() override { SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT); }

  static SDL_Event button(Uint32 type, Uint8 which, int x, int y) {
    SDL_Event e{};
    e.type = type;
    e.button.button = which;
    e.button.x = x;
    e.button.y = y;
    return e;
  }
  static SDL_Event motion(int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    return e;
  }
  // SDL marks the key-downs it generates while a key is held with a non-zero repeat; the default
  // here is a fresh press.
  static SDL_Event key(SDL_Keycode sym, bool repeat = false) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = sym;
    e.key.repeat = repeat ? 1 : 0;
    return e;
  }
  static SDL_Event window(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    return e;
  }

  // Pushes the events into SDL's queue and maps whatever comes out of it.
  std::vector<HostEvent> run(std::vector<SDL_Event> events) {
    // SDL_PushEvent returns 1 only when the event was queued; 0 means a filter dropped it and a
    // negative value is an error.
    for (SDL_Event& e : events) EXPECT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    std::vector<HostEvent> out;
    SDL_Event e;
    // Polls until the queue is empty. An event the mapper has no use for gives an empty optional
    // and is left out, so the result can be shorter than the input.
    while (SDL_PollEvent(&e))
      if (auto ev = mapper.map(e)) out.push_back(*ev);
    return out;
  }

  // GoogleTest builds a new fixture for each test, so no held button or size carries over between
  // tests, but state does last across run() calls within one.
  InputMapper mapper;
};

TEST_F(InputMapperTest, LeftButtonIsOneTouchThatMovesOnlyWhileHeld) {
  mapper.set_sizes(1024, 768, 1024, 768);
  // Nine events give three. The motion before the press, both right-button events, the second left
  // press at (111, 211), and the motion and release after the touch ended all yield nothing.
  auto out = run(
      {motion(5, 5), button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 100, 200), motion(110, 210),
       button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 110, 210), button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 111, 211),
       button(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, 110, 210), button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 120, 220),
       motion(130, 230), button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 130, 230)});
  ASSERT_EQ(out.size(), 3u);
  EXPECT_EQ(out[0].kind, K::kTouchBegan);
  EXPECT_EQ(out[0].point, (Vec2{100, 200}));
  EXPECT_EQ(out[1].kind, K::kTouchMoved);
  EXPECT_EQ(out[1].point, (Vec2{110, 210}));
  EXPECT_EQ(out[2].kind, K::kTouchEnded);
  EXPECT_EQ(out[2].point, (Vec2{120, 220}));
  EXPECT_FALSE(mapper.touch_down());
}

// On a high-DPI screen the window counts in points and the drawable in pixels; the game's
// view is the drawable.
TEST_F(InputMapperTest, MouseCoordinatesAreScaledToDrawablePixels) {
  struct Case {
    int ww, wh, dw, dh;
    Vec2 want;
  };
  // Each axis has its own scale. In the last case x grows by 1200/800, so 100 becomes 150, while y
  // stays 300 because 600/600 is 1.
  for (const Case c : {Case{1024, 768, 2048, 1536, {200, 600}}, Case{1024, 768, 1024, 768, {100, 300}},
                       Case{800, 600, 1200, 600, {150, 300}}}) {
    mapper.set_sizes(c.ww, c.wh, c.dw, c.dh);
    // The release ends the touch, so the next case's press can begin a new one on the same mapper.
    auto out = run(
        {button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 100, 300), button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 100, 300)});
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0].point, c.want) << c.dw << "x" << c.dh;
    EXPECT_EQ(out[1].point, c.want);
  }
}

TEST_F(InputMapperTest, KeysAndWindowEvents) {
  struct Case {
    SDL_Event event;
    // Empty means the event must produce nothing at all.
    std::optional<K> want;
  };
  const Case cases[] = {
      {key(SDLK_ESCAPE), K::kBack},
      {key(SDLK_BACKSPACE), K::kBack},
      {key(SDLK_AC_BACK), K::kBack},
      {key(SDLK_ESCAPE, true), std::nullopt},  // a held key is one press
      {key(SDLK_F11), K::kToggleFullscreen},
      {key(SDLK_SPACE), std::nullopt},
      {window(SDL_WINDOWEVENT_MINIMIZED), K::kBackground},
      {window(SDL_WINDOWEVENT_FOCUS_LOST), K::kBackground},
      {window(SDL_WINDOWEVENT_RESTORED), K::kForeground},
      {window(SDL_WINDOWEVENT_FOCUS_GAINED), K::kForeground},
      {window(SDL_WINDOWEVENT_SIZE_CHANGED), K::kResized},
      {window(SDL_WINDOWEVENT_MOVED), std::nullopt},
  };
  // One mapper serves all the cases in order, so minimize followed by focus loss shows that each
  // reports kBackground by itself; repeats are not merged.
  for (const Case& c : cases) {
    auto out = run({c.event});
    if (c.want) {
      ASSERT_EQ(out.size(), 1u) << "event type " << c.event.type;
      EXPECT_EQ(out[0].kind, *c.want) << "event type " << c.event.type;
    } else {
      EXPECT_TRUE(out.empty()) << "event type " << c.event.type;
    }
  }
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  auto out = run({quit});
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(out[0].kind, K::kQuit);
}

}  // namespace
}  // namespace dusk::desktop
