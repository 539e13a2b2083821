/*
 * Turns the text list of image sizes into a lookup table by name, and writes such a list back out.
 * load() reads the file and passes its text to parse(), which drops a bad line, reports it by
 * number and carries on with the next. find() then answers from the finished table.
 */
#include "engine/resources/image_index.h"

#include <charconv>
#include <iterator>

#include "engine/resources/read_file.h"

namespace dusk {

namespace {

// The index is a few kilobytes; a file far larger is not one.
constexpr std::size_t kMaxIndexBytes = 1 << 20;

bool parse_int(std::string_view s, int* out) {
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), *out);
  // The number must fill the whole text: "64px" stops at the 'p' and is refused, as is a value too
  // big for an int.
  return ec == std::errc() && p == s.data() + s.size();
}

std::string_view trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

}  // namespace

ImageSizeIndex ImageSizeIndex::load(const std::string& path, const ImageLimits& limits,
                                    std::vector<std::string>* problems) {
  std::string text, why;
  switch (read_regular_file(path, kMaxIndexBytes, &text, &why)) {
    case ReadStatus::kOk:
      return parse(text, limits, problems);
    case ReadStatus::kMissing:
      return {};
    case ReadStatus::kTooBig:
      if (problems) problems->push_back("the file is over 1 MB; not read");
      return {};
    case ReadStatus::kNotRegular:
    case ReadStatus::kError:
      break;
  }
  if (problems) problems->push_back(why + "; not read");
  return {};
}

ImageSizeIndex ImageSizeIndex::parse(std::string_view text, const ImageLimits& limits,
                                     std::vector<std::string>* problems) {
  ImageSizeIndex index;
  int line_number = 0;
  while (!text.empty()) {
    const auto eol = text.find('\n');
    std::string_view line = trim(text.substr(0, eol));
    // A last line without a newline takes all the text that is left, which ends the loop.
    text.remove_prefix(eol == std::string_view::npos ? text.size() : eol + 1);
    ++line_number;
    if (line.empty() || line.front() == '#') continue;
    // The name may hold blanks; the two numbers are the last two words.
    const auto h_at = line.find_last_of(" \t");
    // For "big door 64 32" the last blank splits off 32, leaving "big door 64"; the last blank
    // there splits off 64 and leaves the name "big door".
    const std::string_view before = h_at == std::string_view::npos ? std::string_view() : trim(line.substr(0, h_at));
    const auto w_at = before.find_last_of(" \t");
    ImageSize s;
    bool ok = h_at != std::string_view::npos && w_at != std::string_view::npos &&
              parse_int(line.substr(h_at + 1), &s.height) && parse_int(before.substr(w_at + 1), &s.width);
    const std::string_view name = ok ? trim(before.substr(0, w_at)) : std::string_view();
    std::string why = "want NAME WIDTH HEIGHT";
    if (ok && name.empty()) ok = false;
    if (ok) {
      // parse_int() lets zero and negative numbers through; they are refused here along with sizes
      // over the limits.
      if (auto bad = check_image_size(s.width, s.height, limits)) {
        ok = false;
        why = *bad;
      }
    }
    if (!ok) {
      if (problems) problems->push_back("line " + std::to_string(line_number) + ": " + why);
      continue;
    }
    // When a name is listed twice, the later line wins.
    index.sizes_.insert_or_assign(std::string(name), s);
  }
  return index;
}

std::string ImageSizeIndex::format(const std::vector<Entry>& entries) {
  // The leading '#' makes parse() skip this line when the output is read back.
  std::string out = "# The pixel size of every image of the set: NAME WIDTH HEIGHT.\n";
  for (const Entry& e : entries)
    out += e.name + " " + std::to_string(e.size.width) + " " + std::to_string(e.size.height) + "\n";
  return out;
}

const ImageSize* ImageSizeIndex::find(std::string_view name) const {
  auto it = sizes_.find(std::string(name));
  // The pointer leads into this index's own map, so it must not outlive the index.
  return it == sizes_.end() ? nullptr : &it->second;
}

}  // namespace dusk
