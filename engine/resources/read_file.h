#pragma once

#include <cstddef>
#include <string>

namespace dusk {

enum class ReadStatus {
  kOk,
  kMissing,     // nothing at the path
  kNotRegular,  // a folder, a pipe, a device: never waited on, never read
  kTooBig,      // over the cap; read no further than one byte past it
  kError,       // there, but the system would not give its bytes
};

// Reads the whole regular file at `path`, if it holds at most `max_bytes`. Every asset reader
// goes through here, so something odd at an asset's name is one more damaged file to them
// (one log line, their usual fallback), not an exception or a hang. `why` gets a short reason
// for anything but kOk: "file not found", "not a regular file", "file over 16 MB", ...
ReadStatus read_regular_file(const std::string& path, std::size_t max_bytes, std::string* out, std::string* why);

}  // namespace dusk
