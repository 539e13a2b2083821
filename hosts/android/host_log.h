#pragma once

#include <string_view>

#include "engine/log.h"

namespace dusk::android {

// The library's log: the Android log (tag "duskledger") on a device, standard error
// elsewhere. Standard output is flushed first so native and Java output keep their order
// in a pipe.
class HostLog final : public Log {
 public:
  void write(std::string_view line) override;
};

}  // namespace dusk::android
