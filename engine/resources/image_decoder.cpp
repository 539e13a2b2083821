/*
 * Runs image decoding on one background thread. submit() queues a job under the mutex and hands
 * back a ticket; run() takes jobs from the front, decodes each and appends the result, which
 * take_finished() moves out whole. The queue, the results and the flags are all touched under that
 * one mutex.
 */
#include "engine/resources/image_decoder.h"

#include <algorithm>
#include <utility>

namespace dusk {

ImageDecoder::ImageDecoder() : thread_([this] { run(); }) {}

ImageDecoder::~ImageDecoder() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
    jobs_.clear();
  }
  wake_.notify_all();
  thread_.join();
}

std::uint64_t ImageDecoder::submit(std::string path, ImageLimits limits) {
  std::uint64_t ticket;
  {
    std::lock_guard lock(mutex_);
    ticket = next_ticket_++;
    jobs_.push_back({ticket, std::move(path), limits});
  }
  wake_.notify_one();
  return ticket;
}

std::size_t ImageDecoder::cancel(const std::vector<std::uint64_t>& tickets) {
  std::lock_guard lock(mutex_);
  const std::size_t dropped = std::erase_if(
      jobs_, [&](const Job& j) { return std::find(tickets.begin(), tickets.end(), j.ticket) != tickets.end(); });
  // Dropping the last waiting job may leave run() with nothing to finish, so its own notification
  // would never come and a thread in wait_idle() would sleep on.
  if (jobs_.empty() && !busy_) idle_.notify_all();
  return dropped;
}

std::vector<ImageDecoder::Result> ImageDecoder::take_finished() {
  std::lock_guard lock(mutex_);
  return std::exchange(done_, {});
}

void ImageDecoder::wait_idle() {
  std::unique_lock lock(mutex_);
  ++waiting_;
  wake_.notify_one();  // a held worker goes on for a waiter
  idle_.wait(lock, [this] { return jobs_.empty() && !busy_; });
  --waiting_;
}

void ImageDecoder::set_held(bool held) {
  {
    std::lock_guard lock(mutex_);
    held_ = held;
  }
  wake_.notify_one();
}

void ImageDecoder::run() {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return stop_ || (!jobs_.empty() && (!held_ || waiting_ > 0)); });
    if (stop_) return;
    Job job = std::move(jobs_.front());
    jobs_.pop_front();
    busy_ = true;
    // Decoding is slow, so it runs unlocked and submit() or take_finished() need not wait for it.
    lock.unlock();
    Result r;
    r.ticket = job.ticket;
    r.image = decode_image_file(job.path, job.limits, &r.error);
    lock.lock();
    done_.push_back(std::move(r));
    busy_ = false;
    if (jobs_.empty()) idle_.notify_all();
  }
}

}  // namespace dusk
