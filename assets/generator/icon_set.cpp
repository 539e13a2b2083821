/*
 * Loads a pinned icon package from disk and turns its icons into standalone SVG text. load()
 * checks the package's version and hands the icon file to parse(), which reads it with a small
 * forward-only JSON reader and fills the map that find() searches. Sizes and aliases are settled
 * after reading, because the file may give its members in any order. Past that point the lookups
 * only read the map, and an unknown name yields an empty result instead of an error.
 */
#include "assets/generator/icon_set.h"

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>

#ifndef DUSK_ICON_PACKAGE_DIR
#define DUSK_ICON_PACKAGE_DIR ""
#endif

namespace dusk::assets {
namespace {

// Just enough JSON for an Iconify file: objects, strings, numbers, booleans; arrays and null are
// skipped. The reader stops at the first fault and remembers where it was.
class JsonReader {
 public:
  // Keeps a view of the text, not a copy, so the text must outlive the reader.
  explicit JsonReader(std::string_view text) : s_(text) {}

  bool failed() const { return failed_; }
  std::size_t offset() const { return at_; }

  // Calls `member(key)` for each member of the object at the cursor; `member` must consume the
  // value (read one, or call skip()).
  template <class F>
  bool object(F&& member) {
    if (!expect('{')) return false;
    space();
    if (peek() == '}') return ++at_, true;
    while (!failed_) {
      std::optional<std::string> key = string();
      // A key is required after every comma, so a trailing comma as in {"a":1,} counts as a fault.
      if (!key || !expect(':')) return fail();
      member(*key);
      // The value's reader may have failed inside the callback; stopping here keeps the cursor
      // near that fault for offset().
      if (failed_) return false;
      space();
      if (peek() == ',') {
        ++at_;
        continue;
      }
      return expect('}');
    }
    return false;
  }

  // Returns the text with its escapes resolved. A missing opening quote or a text that ends before
  // the closing one marks the reader as failed.
  std::optional<std::string> string() {
    space();
    if (peek() != '"') return fail(), std::nullopt;
    ++at_;
    std::string out;
    while (at_ < s_.size()) {
      const char c = s_[at_++];
      if (c == '"') return out;
      if (c != '\\') {
        out += c;
        continue;
      }
      if (at_ >= s_.size()) break;
      const char e = s_[at_++];
      switch (e) {
        case 'n':
          out += '\n';
          break;
        case 't':
          out += '\t';
          break;
        case 'r':
          out += '\r';
          break;
        case 'b':
          out += '\b';
          break;
        case 'f':
          out += '\f';
          break;
        case 'u': {
          // Four characters must remain, otherwise the cursor would move past the end and later
          // substr() calls would throw.
          if (at_ + 4 > s_.size()) return fail(), std::nullopt;
          const unsigned code =
              static_cast<unsigned>(std::strtoul(std::string(s_.substr(at_, 4)).c_str(), nullptr, 16));
          at_ += 4;
          append_utf8(out, code);
          break;
        }
        default:
          out += e;  // \" \\ \/
      }
    }
    return fail(), std::nullopt;
  }

  // Collects the run of characters that can occur in a number and lets strtod work out the value:
  // "1.5e3" gives 1500. The run is copied because strtod needs a terminated string and the view
  // has no terminator of its own.
  std::optional<double> number() {
    space();
    const std::size_t start = at_;
    while (at_ < s_.size() && (std::isdigit(static_cast<unsigned char>(s_[at_])) || s_[at_] == '-' || s_[at_] == '+' ||
                               s_[at_] == '.' || s_[at_] == 'e' || s_[at_] == 'E'))
      ++at_;
    if (at_ == start) return fail(), std::nullopt;
    return std::strtod(std::string(s_.substr(start, at_ - start)).c_str(), nullptr);
  }

  std::optional<bool> boolean() {
    space();
    if (s_.substr(at_, 4) == "true") return at_ += 4, true;
    if (s_.substr(at_, 5) == "false") return at_ += 5, false;
    return fail(), std::nullopt;
  }

  // Skips any one value.
  void skip() {
    space();
    const char c = peek();
    if (c == '"') {
      string();
    } else if (c == '{') {
      // The callback skips each member's value in turn, so nested objects and arrays are consumed
      // by recursion.
      object([this](const std::string&) { skip(); });
    } else if (c == '[') {
      ++at_;
      space();
      if (peek() == ']') {
        ++at_;
        return;
      }
      while (!failed_) {
        skip();
        space();
        if (peek() == ',') {
          ++at_;
          continue;
        }
        expect(']');
        return;
      }
    } else if (c == 't' || c == 'f') {
      boolean();
    } else if (s_.substr(at_, 4) == "null") {
      at_ += 4;
    } else {
      // Anything unrecognised lands here and fails when no number starts at the cursor. So skip()
      // either moves forward or marks a fault, and the loops that call it come to an end.
      number();
    }
  }

 private:
  // The end of the text reads as a zero character, which matches none of the expected ones, so
  // truncated input takes the ordinary fault path.
  char peek() const { return at_ < s_.size() ? s_[at_] : '\0'; }
  void space() {
    while (at_ < s_.size() && (s_[at_] == ' ' || s_[at_] == '\n' || s_[at_] == '\r' || s_[at_] == '\t')) ++at_;
  }
  bool expect(char c) {
    space();
    if (peek() != c) return fail();
    ++at_;
    return true;
  }
  // Returns false so that a caller can mark the fault and leave in one statement. The flag is
  // never cleared, so one fault condemns the whole read.
  bool fail() {
    failed_ = true;
    return false;
  }
  // Four hex digits reach 0xFFFF at most, so three bytes are the longest form needed. 0xE9 becomes
  // C3 A9, and 0x20AC becomes E2 82 AC.
  static void append_utf8(std::string& out, unsigned code) {
    if (code < 0x80) {
      out += static_cast<char>(code);
    } else if (code < 0x800) {
      out += static_cast<char>(0xC0 | (code >> 6));
      out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
      out += static_cast<char>(0xE0 | (code >> 12));
      out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (code & 0x3F));
    }
  }

  std::string_view s_;
  std::size_t at_ = 0;
  bool failed_ = false;
};

// An empty file gives an empty string; no value means that the path is not a regular file or could
// not be opened.
std::optional<std::string> read_text(const std::filesystem::path& path) {
  // A folder or a pipe at the name is no file of the set (a stream would throw on a folder).
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  return std::string{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string package_named(const std::filesystem::path& dir) {
  return std::string(kIconPackage) + " " + std::string(kIconPackageVersion) + " (looked in " + dir.string() + ")";
}

std::string number_text(float v) {
  std::string s = std::to_string(v);
  s.erase(s.find_last_not_of('0') + 1);
  if (!s.empty() && s.back() == '.') s.pop_back();
  return s;
}

}  // namespace

std::filesystem::path default_icon_package() { return DUSK_ICON_PACKAGE_DIR; }

std::unique_ptr<IconSet> IconSet::load(const std::filesystem::path& dir, std::string* error) {
  // The error pointer may be null. The null result converts to an empty IconSet pointer at each
  // return.
  const auto fail = [&](const std::string& why) {
    if (error) *error = why;
    return nullptr;
  };
  const std::string hint = "; run scripts/setup to install it";
  // An empty path is caught first, since joining it with a file name would look in the working
  // folder.
  if (dir.empty())
    return fail("icon set " + std::string(kIconPackage) + " was not found when the build was configured" + hint);
  const std::optional<std::string> manifest = read_text(dir / "package.json");
  const std::optional<std::string> icons = read_text(dir / "icons.json");
  if (!manifest || !icons) return fail("icon set " + package_named(dir) + " is missing" + hint);
  // The set is pinned so every machine draws the same pictures.
  std::optional<std::string> version;
  JsonReader reader(*manifest);
  // Only a version at the top level counts; one inside a nested object is consumed by skip() along
  // with the rest of that value.
  reader.object([&](const std::string& key) {
    if (key == "version")
      version = reader.string();
    else
      reader.skip();
  });
  if (!version || *version != kIconPackageVersion) {
    return fail("icon set " + package_named(dir) + " has version " + (version ? *version : "?") + hint);
  }
  return parse(*icons, (dir / "icons.json").string(), error);
}

std::unique_ptr<IconSet> IconSet::parse(std::string_view json, std::string_view where, std::string* error) {
  auto set = std::unique_ptr<IconSet>(new IconSet());
  struct Alias {
    std::string parent;
    bool flip = false;
  };
  // Aliases are held back until the whole file is read, because they may come before the icons
  // they refer to.
  std::unordered_map<std::string, Alias> aliases;
  float set_width = 32, set_height = 32;
  JsonReader r(json);
  const auto icon_fields = [&](Icon& icon) {
    r.object([&](const std::string& field) {
      if (field == "body") {
        // The fallbacks here and below only give the assignment a value. A field of the wrong type
        // has already marked the reader as failed, and the whole set is rejected after the read.
        icon.body = r.string().value_or("");
      } else if (field == "width" || field == "height" || field == "left" || field == "top") {
        const float v = static_cast<float>(r.number().value_or(0));
        (field == "width" ? icon.width : field == "height" ? icon.height : field == "left" ? icon.left : icon.top) = v;
      } else if (field == "hFlip") {
        icon.flip = r.boolean().value_or(false);
      } else {
        r.skip();
      }
    });
  };
  r.object([&](const std::string& key) {
    if (key == "icons") {
      r.object([&](const std::string& name) {
        Icon icon;
        // The set's own size may come later in the file than its icons, so -1 marks what has to be
        // filled in after reading.
        icon.width = icon.height = -1;  // the set's size unless the icon has its own
        icon_fields(icon);
        set->icons_[name] = std::move(icon);
      });
    } else if (key == "aliases") {
      r.object([&](const std::string& name) {
        Alias a;
        r.object([&](const std::string& field) {
          if (field == "parent")
            a.parent = r.string().value_or("");
          else if (field == "hFlip")
            a.flip = r.boolean().value_or(false);
          else
            r.skip();
        });
        aliases[name] = std::move(a);
      });
    } else if (key == "width" || key == "height") {
      (key == "width" ? set_width : set_height) = static_cast<float>(r.number().value_or(32));
    } else {
      r.skip();
    }
  });
  // A well-formed file without a single icon is rejected as well, so a set that loads has at least
  // one.
  if (r.failed() || set->icons_.empty()) {
    if (error)
      *error = "icon set " + std::string(where) + " is not a readable Iconify file (fault near byte " +
               std::to_string(r.offset()) + ")";
    return nullptr;
  }
  for (auto& [name, icon] : set->icons_) {
    if (icon.width < 0) icon.width = set_width;
    if (icon.height < 0) icon.height = set_height;
  }
  for (const auto& [name, alias] : aliases) {
    const auto parent = set->icons_.find(alias.parent);
    if (parent == set->icons_.end()) continue;
    Icon icon = parent->second;
    // Two flips cancel out: a flipped alias of a flipped icon is drawn unflipped, and one flip on
    // either side mirrors it.
    icon.flip = icon.flip != alias.flip;
    set->icons_[name] = std::move(icon);
  }
  return set;
}

// The pointer refers into the set's own map, so it must not be kept longer than the set. Null
// stands for an unknown name, and each caller turns it into its own empty answer.
const IconSet::Icon* IconSet::find(std::string_view name) const {
  const auto it = icons_.find(std::string(name));
  return it == icons_.end() ? nullptr : &it->second;
}

bool IconSet::has(std::string_view name) const { return find(name) != nullptr; }

std::string IconSet::svg(std::string_view name) const {
  const Icon* icon = find(name);
  if (!icon) return {};
  std::string body = icon->body;
  if (icon->flip) {
    // Mirrors about the middle of the view box, sending x to 2 * left + width - x. With left 2 and
    // width 28, the edges 2 and 30 change places, so the picture stays inside its box.
    body =
        "<g transform=\"translate(" + number_text(2 * icon->left + icon->width) + " 0) scale(-1 1)\">" + body + "</g>";
  }
  // The stated size equals the view box's, so one drawing unit is one pixel until a caller scales
  // it.
  return "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"" + number_text(icon->left) + " " +
         number_text(icon->top) + " " + number_text(icon->width) + " " + number_text(icon->height) + "\" width=\"" +
         number_text(icon->width) + "\" height=\"" + number_text(icon->height) + "\">" + body + "</svg>";
}

// Gives 0 for an unknown name, so check before dividing by it.
float IconSet::view_width(std::string_view name) const {
  const Icon* icon = find(name);
  return icon ? icon->width : 0;
}

float IconSet::view_height(std::string_view name) const {
  const Icon* icon = find(name);
  return icon ? icon->height : 0;
}

// The package version in this text is written out by hand, apart from the constant that load()
// checks, so a change of the pinned version has to be made here too.
std::string icon_licence_text() {
  return "The pictures of this asset set are drawn from Fluent Emoji Flat (npm package\n"
         "@iconify-json/fluent-emoji-flat 1.2.6), by Microsoft Corporation, used under the MIT licence:\n"
         "\n"
         "MIT License\n"
         "\n"
         "Copyright (c) Microsoft Corporation.\n"
         "\n"
         "Permission is hereby granted, free of charge, to any person obtaining a copy\n"
         "of this software and associated documentation files (the \"Software\"), to deal\n"
         "in the Software without restriction, including without limitation the rights\n"
         "to use, copy, modify, merge, publish, distribute, sublicense, and/or sell\n"
         "copies of the Software, and to permit persons to whom the Software is\n"
         "furnished to do so, subject to the following conditions:\n"
         "\n"
         "The above copyright notice and this permission notice shall be included in all\n"
         "copies or substantial portions of the Software.\n"
         "\n"
         "THE SOFTWARE IS PROVIDED \"AS IS\", WITHOUT WARRANTY OF ANY KIND, EXPRESS OR\n"
         "IMPLIED, INCLUDING BUT NOT LIMITED TO THE WARRANTIES OF MERCHANTABILITY,\n"
         "FITNESS FOR A PARTICULAR PURPOSE AND NONINFRINGEMENT. IN NO EVENT SHALL THE\n"
         "AUTHORS OR COPYRIGHT HOLDERS BE LIABLE FOR ANY CLAIM, DAMAGES OR OTHER\n"
         "LIABILITY, WHETHER IN AN ACTION OF CONTRACT, TORT OR OTHERWISE, ARISING FROM,\n"
         "OUT OF OR IN CONNECTION WITH THE SOFTWARE OR THE USE OR OTHER DEALINGS IN THE\n"
         "SOFTWARE.\n";
}

}  // namespace dusk::assets
