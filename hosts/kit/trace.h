#pragma once

#include <functional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace dusk::kit {

// Time-stamped lines "T KIND: TEXT", T in seconds with three decimals. Lines go to an
// optional stream (flushed per line, so they interleave correctly with other output) and are
// kept for tests.
class Trace {
 public:
  explicit Trace(std::function<double()> clock) : clock_(std::move(clock)) {}

  void set_stream(std::ostream* out) { out_ = out; }
  void set_keep(bool keep) { keep_ = keep; }
  // Also hands each line's kind and text to `listener` (a summary reads the run this way).
  void set_listener(std::function<void(std::string_view kind, std::string_view text)> listener) {
    listener_ = std::move(listener);
  }
  void emit(std::string_view kind, std::string_view text);

  const std::vector<std::string>& lines() const { return lines_; }
  void clear() { lines_.clear(); }
  // Lines of one kind, text only ("findclue.mp3" for "12.000 sound: findclue.mp3").
  std::vector<std::string> texts(std::string_view kind) const;

 private:
  std::function<double()> clock_;
  std::function<void(std::string_view, std::string_view)> listener_;
  std::ostream* out_ = nullptr;
  bool keep_ = true;
  std::vector<std::string> lines_;
};

}  // namespace dusk::kit
