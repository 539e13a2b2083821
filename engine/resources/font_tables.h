#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace dusk {

// What the engine needs from a TrueType file, read with every offset checked, so a damaged
// font is refused before stb_truetype (which trusts its input) ever looks at it.
//
// check_truetype() walks the table directory, the tables stb_truetype reads (head, hhea,
// maxp, hmtx, loca, glyf) and the outline of every glyph, composites included. Character
// lookup (cmap) and kerning (GPOS, else kern) are done here, never by stb.
struct FontTables {
  int num_glyphs = 0;
  int units_per_em = 0;
  // Glyph of each byte of a label's text; 0 (the missing-glyph box) when the font has none.
  std::array<std::uint16_t, 256> glyph_for_byte{};
  std::uint32_t gpos = 0, gpos_length = 0;  // 0: none
  std::uint32_t kern = 0, kern_length = 0;
};

// Null with the reason in `error` when the file is no TrueType font we can draw safely.
std::optional<FontTables> check_truetype(std::span<const std::uint8_t> font, std::string* error);

// Horizontal kerning between two glyphs in font units, as the font's GPOS pair adjustments
// (or, without GPOS, its kern table) give it. Reads outside the table count as no kerning.
int kern_advance(const FontTables& tables, std::span<const std::uint8_t> font, int glyph1, int glyph2);

}  // namespace dusk
