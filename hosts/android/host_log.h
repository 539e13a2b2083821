#pragma once

#include <string>
#include <string_view>
#include <utility>

#include "engine/ports/log.h"

namespace dusk::android {

// The library's log: the Android log (tag "duskledger") on a device, standard error
// elsewhere. Standard output is flushed first so native and Java output keep their order
// in a pipe.
class HostLog final : public Log {
 public:
  void write(std::string_view line) override;

  // Test builds: also keep every line until take_kept() hands them over, one a line.
  void set_keep(bool keep) { keep_ = keep; }
  std::string take_kept() { return std::exchange(kept_, {}); }

 private:
  bool keep_ = false;
  std::string kept_;
};

}  // namespace dusk::android
