#pragma once

// TrueType text onto a canvas, for the words on buttons, titles and prompts.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "assets/generator/canvas.h"

namespace dusk::assets {

class Font {
 public:
  // Empty when the file cannot be read or is no TrueType font; `error` says why.
  static std::unique_ptr<Font> load(const std::string& path, std::string* error);
  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  // Advance width of a single line at a pixel height (the font's full ascent-to-descent).
  float measure(std::string_view text, float px) const;
  // Largest pixel height up to `max_px` at which the line fits `max_width`.
  float fit(std::string_view text, float max_width, float max_px) const;
  // Draws a line centred on (cx, cy), capital letters vertically centred there.
  void draw(Canvas& canvas, std::string_view text, float cx, float cy, float px, Rgba c) const;
  // The same with an outline of `outline` pixels around every glyph, for text over pictures.
  void draw_outlined(Canvas& canvas, std::string_view text, float cx, float cy, float px, Rgba fill,
                     Rgba outline_colour, float outline) const;

 private:
  struct Impl;
  explicit Font(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

// A line of words as drawn: its text, its pixel height and the box it takes on its canvas.
struct DrawnLine {
  std::string text;
  float px;
  Box box;
};

// Records every line drawn on this thread while it lives (probes nest: the innermost records),
// so a check can ask what a picture says, where and how large.
class TextProbe {
 public:
  TextProbe();
  ~TextProbe();
  TextProbe(const TextProbe&) = delete;
  TextProbe& operator=(const TextProbe&) = delete;
  const std::vector<DrawnLine>& lines() const { return lines_; }

 private:
  std::vector<DrawnLine> lines_;
  std::vector<DrawnLine>* outer_;
};

// Fits the text into the box (with `pad` pixels of margin) and draws it centred.
void draw_text_in(const Font& font, Canvas& canvas, std::string_view text, const Box& box, float pad, Rgba c,
                  float outline = 0, Rgba outline_colour = rgb(0, 0, 0));

}  // namespace dusk::assets
