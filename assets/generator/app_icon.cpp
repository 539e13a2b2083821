/*
 * Draws the home-screen icons and saves them as PNG files. write_app_icons takes each entry of
 * app_icons() through draw_app_icon, encode_png and write_if_changed, collecting failures as text
 * so that one bad icon does not stop the rest.
 */
#include "assets/generator/app_icon.h"

#include <system_error>

#include "assets/generator/output.h"
#include "assets/generator/raster.h"

namespace dusk::assets {

namespace {

constexpr std::string_view kMagnifier = "magnifying-glass-tilted-left";
const Rgba kSkyTop = rgb(34, 26, 64);
const Rgba kSkyLow = rgb(214, 116, 58);

}  // namespace

const std::vector<AppIcon>& app_icons() {
  // 192 and 512 are the two sizes phones ask a web app for.
  static const std::vector<AppIcon> icons = {
      {"icon-192.png", 192, false},
      {"icon-512.png", 512, false},
      {"icon-maskable-512.png", 512, true},
  };
  return icons;
}

Canvas draw_app_icon(const IconSet& icons, const AppIcon& icon) {
  const float s = static_cast<float>(icon.size);
  Canvas c(icon.size, icon.size);
  Canvas sky(icon.size, icon.size);
  sky.vertical_gradient(sky.bounds(), kSkyTop, kSkyLow);
  if (icon.maskable) {
    c.draw(sky, 0, 0);
  } else {
    // Rounded corners, as launchers show icons they do not cut themselves.
    Canvas shape(icon.size, icon.size);
    shape.fill_round_rect(shape.bounds(), s * 0.2f, rgb(255, 255, 255));
    for (int y = 0; y < icon.size; ++y)
      for (int x = 0; x < icon.size; ++x) {
        // The colour comes from the sky and the alpha from the white shape, which cuts the corners
        // out of the gradient.
        Rgba p = sky.at(x, y);
        p.a = shape.at(x, y).a;
        c.put(x, y, p);
      }
  }
  // The maskable one keeps the glass inside the launcher's safe circle.
  const float reach = icon.maskable ? 0.28f : 0.38f;
  // At 0.28 the box's corners lie 0.28 * 1.414 = 0.396 of the side from the centre, just inside
  // the maskable circle's radius of 0.4.
  const float cx = s * 0.5f, cy = s * 0.5f;
  draw_icon(c, icons, kMagnifier, {cx - s * reach, cy - s * reach, cx + s * reach, cy + s * reach});
  return c;
}

std::vector<std::string> write_app_icons(const std::filesystem::path& folder, const IconSet& icons, int* written) {
  std::vector<std::string> errors;
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (ec) return {"cannot create " + folder.string() + ": " + ec.message()};
  for (const AppIcon& icon : app_icons()) {
    std::vector<std::uint8_t> bytes;
    try {
      bytes = encode_png(draw_app_icon(icons, icon));
    } catch (const IconError& e) {
      errors.push_back(std::string(e.what()) + " (drawing the app icon " + std::string(icon.file) + ")");
      continue;
    }
    std::string why;
    // Empty bytes mean the encoder failed; nothing is written then, and the empty reason selects
    // the encoding message below.
    const WriteResult r = bytes.empty() ? WriteResult::kFailed
                                        : write_if_changed(folder / icon.file, bytes, &why);
    if (r == WriteResult::kFailed) errors.push_back(why.empty() ? "PNG encoding failed for " + std::string(icon.file) : why);
    // Adds to the caller's count without resetting it; null means no count is wanted.
    if (r == WriteResult::kWritten && written) ++*written;
  }
  return errors;
}

}  // namespace dusk::assets
