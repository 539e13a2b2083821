/*
 * Lets the store tests search captured log lines and plant, read back or look for files directly,
 * without going through the store.
 */
#include "tests/store/store_test_support.h"

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace dusk::store_test {

bool LinesLog::any_contains(std::string_view part) const {
  for (const auto& l : lines)
    if (l.find(part) != std::string::npos) return true;
  return false;
}

std::string read_text(const std::string& path) {
  // A file that cannot be opened leaves the stream failed, so the iterators meet at once and the
  // result is empty.
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void write_text(const std::string& path, std::string_view text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(text.data(), static_cast<std::streamsize>(text.size()));
}

bool exists(const std::string& path) {
  struct stat st;
  // Looks at the name itself without following or opening it: a link to nowhere still counts, and
  // a pipe cannot block.
  return ::lstat(path.c_str(), &st) == 0;
}

}  // namespace dusk::store_test
