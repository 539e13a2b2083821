#pragma once

// The colour icon set the art is drawn from: the npm package "@iconify-json/fluent-emoji-flat",
// installed into the build by scripts/setup. Each icon is an SVG body on its own view box.

#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>

namespace dusk::assets {

inline constexpr std::string_view kIconPackage = "@iconify-json/fluent-emoji-flat";
inline constexpr std::string_view kIconPackageVersion = "1.2.6";

// The package folder the build installed (holds icons.json), or empty when it was not found at
// configure time.
std::filesystem::path default_icon_package();

class IconSet {
 public:
  // Reads `package_dir`/icons.json; null with a one-line reason naming the package when the
  // folder, the file or its version is not the pinned package.
  static std::unique_ptr<IconSet> load(const std::filesystem::path& package_dir, std::string* error);
  // From the text of an icons.json, for tests; `where` names it in errors.
  static std::unique_ptr<IconSet> parse(std::string_view json, std::string_view where, std::string* error);

  bool has(std::string_view name) const;
  // A standalone SVG document of the icon (aliases resolved, flips applied); empty when unknown.
  std::string svg(std::string_view name) const;
  // The icon's view box size in its own units.
  float view_width(std::string_view name) const;
  float view_height(std::string_view name) const;
  std::size_t size() const { return icons_.size(); }

 private:
  struct Icon {
    std::string body;
    float left = 0, top = 0, width = 32, height = 32;
    bool flip = false;
  };
  const Icon* find(std::string_view name) const;
  std::unordered_map<std::string, Icon> icons_;
};

// The MIT licence under which the icons are used, to be written beside the generated set.
std::string icon_licence_text();

}  // namespace dusk::assets
