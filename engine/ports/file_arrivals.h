#pragma once

#include <string>

namespace dusk {

// A host whose asset files arrive while the game runs (the browser page fetches most of them
// after the first screen) says which are still on their way, so a screen that needs one lays
// out at once and draws it when it comes, instead of taking it for a missing file.
class FileArrivals {
 public:
  virtual ~FileArrivals() = default;
  // True while `file` (an asset name) is not in the folder yet but is being fetched.
  virtual bool on_its_way(const std::string& file) = 0;
  // A screen needs `file` now: fetch it ahead of the rest.
  virtual void wanted(const std::string& file) = 0;
};

}  // namespace dusk
