/*
 * Turns each event into one stamped line for the stream and the kept list, and later picks kept
 * texts out by parsing that same layout.
 */
#include "hosts/kit/trace.h"

#include <cstdio>

namespace dusk::kit {

void Trace::emit(std::string_view kind, std::string_view text) {
  if (listener_) listener_(kind, text);
  // The listener has already been served; with no stream and no keeping, the clock is not even
  // read.
  if (!out_ && !keep_) return;
  char stamp[32];
  std::snprintf(stamp, sizeof stamp, "%.3f ", clock_());
  std::string line = stamp;
  line.append(kind);
  line += ": ";
  line.append(text);
  if (out_) {
    *out_ << line << '\n';
    out_->flush();
  }
  if (keep_) lines_.push_back(std::move(line));
}

std::vector<std::string> Trace::texts(std::string_view kind) const {
  std::vector<std::string> out;
  for (const std::string& l : lines_) {
    const auto sp = l.find(' ');
    if (sp == std::string::npos) continue;
    std::string_view rest(l.data() + sp + 1, l.size() - sp - 1);
    // For "sound" the size must exceed 6, so substr(7) stays in range even for an empty text; the
    // colon test stops "sound" matching "sounds: x".
    if (rest.size() > kind.size() + 1 && rest.substr(0, kind.size()) == kind && rest[kind.size()] == ':')
      out.emplace_back(rest.substr(kind.size() + 2));
  }
  return out;
}

}  // namespace dusk::kit
