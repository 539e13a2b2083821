#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/resources/image.h"

namespace dusk {

// The engine's one worker thread: decodes image files in the order they were asked for, so a
// screen's new images do not stall the frame that builds it. Nothing of the game runs here;
// results are collected on the main thread, which uploads them.
class ImageDecoder {
 public:
  struct Result {
    std::uint64_t ticket = 0;
    std::optional<Image> image;  // nullopt: `error` says why
    std::string error;
  };

  ImageDecoder();
  ~ImageDecoder();  // finishes the file in hand, drops the rest, joins
  ImageDecoder(const ImageDecoder&) = delete;
  ImageDecoder& operator=(const ImageDecoder&) = delete;

  std::uint64_t submit(std::string path, ImageLimits limits);
  // Drops the files of these tickets that the worker has not started, so an image nobody
  // wants any more is neither decoded nor held; one already in hand still ends in
  // take_finished(). Returns how many were dropped.
  std::size_t cancel(const std::vector<std::uint64_t>& tickets);
  // Everything decoded since the last call, in submission order.
  std::vector<Result> take_finished();
  // Blocks until every submitted file is decoded (tests; a host that must show a frame whole).
  // Overrides a hold while it waits.
  void wait_idle();
  // While held the worker starts no new file, so a test can look at frames whose images are
  // still waiting; the queue and the results are kept.
  void set_held(bool held);

 private:
  void run();

  std::mutex mutex_;
  std::condition_variable wake_, idle_;
  struct Job {
    std::uint64_t ticket;
    std::string path;
    ImageLimits limits;
  };
  std::deque<Job> jobs_;
  std::vector<Result> done_;
  std::uint64_t next_ticket_ = 1;
  bool busy_ = false;
  bool stop_ = false;
  bool held_ = false;
  int waiting_ = 0;     // callers in wait_idle
  std::thread thread_;  // last: starts once the rest exists
};

}  // namespace dusk
