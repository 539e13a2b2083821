/*
 * Implements the debug log, sound effects and node builders that screens inherit; the builders
 * turn design positions into scene positions and scales before adding the node.
 */
#include "game/app/screen.h"

#include <cstdarg>
#include <cstdio>

#include "engine/ports/audio.h"
#include "engine/ports/log.h"

namespace dusk::game {

void Screen::log(const char* format, ...) {
  // vsnprintf cuts a longer message to 1023 characters and still terminates it.
  char buffer[1024];
  va_list args;
  va_start(args, format);
  std::vsnprintf(buffer, sizeof buffer, format, args);
  va_end(args);
  director().logger().write(buffer);
}

void Screen::play_effect(std::string_view file) { director().audio().play_effect(file); }

Sprite* Screen::add_sprite(std::string name, std::string_view file, Vec2 design_pos, float k, int z) {
  auto s = Sprite::create(director(), file);
  s->set_name(std::move(name));
  s->set_position(dp(design_pos.x, design_pos.y));
  // The axes scale separately, so a picture stretches when dsx and dsy differ; k enlarges both
  // alike.
  s->set_scale(dsx() * k, dsy() * k);
  return add_child(std::move(s), z);
}

Label* Screen::add_label(std::string name, std::string_view text, std::string_view font, float size,
                         Vec2 design_pos, Color3 color, int z) {
  auto l = Label::create(director(), text, font, size);
  l->set_name(std::move(name));
  l->set_position(dp(design_pos.x, design_pos.y));
  // Labels take no extra factor; their size comes from the font size.
  l->set_scale(dsx(), dsy());
  l->set_color(color);
  return add_child(std::move(l), z);
}

}  // namespace dusk::game
