#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/ports/log.h"
#include "tests/support/temp_dir.h"

namespace dusk::store_test {

// Keeps every line so a test can check what the store reported.
class LinesLog final : public Log {
 public:
  void write(std::string_view line) override { lines.emplace_back(line); }
  bool any_contains(std::string_view part) const;
  std::vector<std::string> lines;
};

// A fresh folder under the system's temporary directory, removed with everything in it.
using TempDir = test::TempDir;

std::string read_text(const std::string& path);  // empty when missing
void write_text(const std::string& path, std::string_view text);
bool exists(const std::string& path);

}  // namespace dusk::store_test
