/*
 * Keeps named integers in memory and saves them to one text file, guarded by a checksum and a
 * backup. The constructor loads the main file and falls back to the backup when the main one is
 * missing or does not decode. set_int changes only the map; nothing reaches the disk until flush,
 * which writes and syncs a temporary file, makes the current file the backup and then renames the
 * temporary one into place. encode and decode mirror each other, so a change to the format has to
 * be made in both.
 */
#include "engine/file_settings_store.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

namespace dusk {

namespace {

// decode accepts only a file that begins with exactly this line, so changing it makes existing
// files count as damaged.
constexpr std::string_view kHeader = "dusk-settings 1\n";
constexpr std::string_view kChecksumTag = "checksum ";
constexpr std::size_t kChecksumDigits = 16;
// Far above anything the game stores; a bigger file is not ours.
constexpr std::size_t kMaxFileBytes = 1 << 20;

// FNV-1a, 64 bits: enough to tell a damaged file from a good one, no dependency.
std::uint64_t checksum(std::string_view data) {
  std::uint64_t h = 14695981039346656037ull;
  for (unsigned char c : data) {
    h ^= c;
    h *= 1099511628211ull;
  }
  return h;
}

// Zero-padded to a fixed width, 42 giving "000000000000002a", because decode finds the checksum
// line by its length.
std::string hex16(std::uint64_t v) {
  char buf[kChecksumDigits + 1];
  std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(v));
  return std::string(buf, kChecksumDigits);
}

int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Blanks, control characters and '%' itself are written as %XX.
bool needs_escape(unsigned char c) { return c <= 0x20 || c == 0x7f || c == '%'; }

// Escaping blanks lets the first space on a line end the key: "a b" set to 5 is stored as "a%20b
// 5".
std::string escape_key(std::string_view key) {
  std::string out;
  out.reserve(key.size());
  for (unsigned char c : key) {
    if (needs_escape(c)) {
      char buf[4];
      std::snprintf(buf, sizeof buf, "%%%02X", c);
      out += buf;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

bool unescape_key(std::string_view in, std::string& out) {
  out.clear();
  for (std::size_t i = 0; i < in.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(in[i]);
    if (c == '%') {
      // Two more characters must follow the '%': in "a%2" i is 1 and the size 3, so it is refused.
      if (i + 2 >= in.size()) return false;
      const int hi = hex_digit(in[i + 1]), lo = hex_digit(in[i + 2]);
      if (hi < 0 || lo < 0) return false;
      out += static_cast<char>(hi * 16 + lo);
      i += 2;
    } else if (needs_escape(c)) {
      return false;
    } else {
      out += static_cast<char>(c);
    }
  }
  return !out.empty();
}

bool parse_int(std::string_view s, int& out) {
  // Eleven characters are enough for "-2147483648" and keep v far from overflowing before the
  // range check.
  if (s.empty() || s.size() > 11) return false;
  std::size_t i = 0;
  const bool negative = s[0] == '-';
  if (negative) i = 1;
  if (i == s.size()) return false;
  long long v = 0;
  for (; i < s.size(); ++i) {
    if (s[i] < '0' || s[i] > '9') return false;
    v = v * 10 + (s[i] - '0');
  }
  if (negative) v = -v;
  if (v < INT_MIN || v > INT_MAX) return false;
  out = static_cast<int>(v);
  return true;
}

enum class ReadResult { kOk, kMissing, kBad };

// The whole file, or why not.
ReadResult read_file(const std::string& path, std::string& out, int& error) {
  out.clear();
  error = 0;
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    error = errno;
    return errno == ENOENT ? ReadResult::kMissing : ReadResult::kBad;
  }
  char buf[4096];
  ReadResult result = ReadResult::kOk;
  for (;;) {
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0) {
      if (errno == EINTR) continue;
      error = errno;
      result = ReadResult::kBad;
      break;
    }
    if (n == 0) break;
    out.append(buf, static_cast<std::size_t>(n));
    if (out.size() > kMaxFileBytes) {
      error = EFBIG;
      result = ReadResult::kBad;
      break;
    }
  }
  ::close(fd);
  return result;
}

bool fsync_folder(const std::string& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool ok = ::fsync(fd) == 0;
  ::close(fd);
  return ok;
}

}  // namespace

// folder_ must be declared before path_, since members are initialised in declaration order and
// path_ is built from folder_.
FileSettingsStore::FileSettingsStore(std::string folder, Log& log, std::string file_name)
    : folder_(folder.empty() ? std::string(".") : std::move(folder)), path_(folder_ + "/" + file_name), log_(log) {
  load();
}

std::string FileSettingsStore::encode(const IntMap& values) {
  std::vector<std::pair<std::string, int>> sorted;
  sorted.reserve(values.size());
  for (const auto& [k, v] : values) sorted.emplace_back(escape_key(k), v);
  // Sorting by escaped key makes equal maps encode to the same bytes, whatever order the map
  // iterates in.
  std::sort(sorted.begin(), sorted.end());
  std::string text(kHeader);
  for (const auto& [k, v] : sorted) {
    text += k;
    text += ' ';
    text += std::to_string(v);
    text += '\n';
  }
  return seal(std::move(text));
}

std::string FileSettingsStore::seal(std::string text) {
  const std::uint64_t sum = checksum(text);
  text += kChecksumTag;
  text += hex16(sum);
  text += '\n';
  return text;
}

bool FileSettingsStore::decode(std::string_view text, IntMap& out) {
  out.clear();
  if (!text.starts_with(kHeader) || !text.ends_with('\n')) return false;
  // The checksum line is the last one and covers every byte before it.
  const std::size_t checksum_line_len = kChecksumTag.size() + kChecksumDigits + 1;
  // The smallest valid file is the 16-byte header plus a 26-byte checksum line, 42 bytes; the test
  // also keeps the subtraction below from wrapping.
  if (text.size() < kHeader.size() + checksum_line_len) return false;
  const std::string_view body = text.substr(0, text.size() - checksum_line_len);
  const std::string_view tail = text.substr(body.size());
  // The body's final newline guarantees that each search for a line end in the loop below
  // succeeds.
  if (!body.ends_with('\n') || !tail.starts_with(kChecksumTag)) return false;
  if (tail.substr(kChecksumTag.size(), kChecksumDigits) != hex16(checksum(body))) return false;

  std::string key;
  for (std::size_t pos = kHeader.size(); pos < body.size();) {
    const std::size_t end = body.find('\n', pos);
    const std::string_view line = body.substr(pos, end - pos);
    pos = end + 1;
    const std::size_t space = line.find(' ');
    if (space == std::string_view::npos) return false;
    int value = 0;
    if (!unescape_key(line.substr(0, space), key) || !parse_int(line.substr(space + 1), value)) return false;
    // Keys are compared after unescaping, so "%41" and "A" count as the same one.
    if (!out.emplace(key, value).second) return false;  // we never write a key twice
  }
  return true;
}

void FileSettingsStore::load() {
  const std::string bak = backup_path();
  std::string text;
  int error = 0;
  const ReadResult main = read_file(path_, text, error);
  if (main == ReadResult::kOk && decode(text, values_)) return;
  // A decoding failure leaves error at 0, so only a failure to open or read is reported here.
  if (main == ReadResult::kBad && error != 0)
    log_format(log_, "settings: cannot read %s: %s", path_.c_str(), std::strerror(error));

  const bool main_bad = main != ReadResult::kMissing;
  const ReadResult backup = read_file(bak, text, error);
  const bool backup_good = backup == ReadResult::kOk && decode(text, values_);
  // A decode that fails midway leaves the entries it had already read in values_, so they are
  // dropped here.
  if (!backup_good) values_.clear();

  if (main_bad && backup_good) {
    log_format(log_, "settings: %s is damaged (truncated or corrupt); using the backup %s", path_.c_str(),
               bak.c_str());
  } else if (!main_bad && backup_good) {
    log_format(log_, "settings: %s is missing; using the backup %s", path_.c_str(), bak.c_str());
  } else if (main_bad || backup != ReadResult::kMissing) {
    // When both files are simply missing, as on a first start, nothing is logged.
    log_format(log_, "settings: %s and its backup are damaged or missing; starting with no saved values",
               path_.c_str());
  }
  // A bad file is put aside, never overwritten: the next flush must not turn it into the
  // backup, and someone may want to look at it.
  auto set_aside = [this](const std::string& path) {
    const std::string aside = path + ".corrupt";
    if (::rename(path.c_str(), aside.c_str()) == 0)
      log_format(log_, "settings: kept the damaged file as %s", aside.c_str());
    else
      log_format(log_, "settings: cannot move %s aside: %s", path.c_str(), std::strerror(errno));
  };
  // With the bad file moved away, the next flush finds no current file to link and leaves a good
  // backup alone.
  if (main_bad) set_aside(path_);
  if (backup == ReadResult::kBad || (backup == ReadResult::kOk && !backup_good)) set_aside(bak);
}

void FileSettingsStore::set_int(std::string_view key, int value) {
  // unescape_key rejects an empty key, so a stored one would make decode refuse the whole file.
  if (key.empty()) {
    log_format(log_, "settings: refused a value under an empty key");
    return;
  }
  if (std::any_of(key.begin(), key.end(), [](char c) { return c != '%' && needs_escape(static_cast<unsigned char>(c)); })) {
    const std::string shown = escape_key(key);
    log_format(log_, "settings: key \"%s\" has blanks or control characters; it is stored escaped", shown.c_str());
  }
  values_.insert_or_assign(std::string(key), value);
}

bool FileSettingsStore::write_all(int fd, std::string_view data) {
  while (!data.empty()) {
    // write may take only part of the data; the loop goes on with the rest.
    const ssize_t n = ::write(fd, data.data(), data.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

bool FileSettingsStore::flush() {
  if (::mkdir(folder_.c_str(), 0755) != 0 && errno != EEXIST) {
    log_format(log_, "settings: cannot create %s: %s; values kept in memory", folder_.c_str(), std::strerror(errno));
    return false;
  }
  // The temporary file sits beside the real one because rename cannot cross file systems.
  const std::string tmp = path_ + ".tmp";
  const std::string text = encode(values_);
  const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    log_format(log_, "settings: cannot write %s: %s; values kept in memory", tmp.c_str(), std::strerror(errno));
    return false;
  }
  // The data must be on disk before the rename, or a power loss could leave the real name on
  // incomplete contents.
  const bool written = write_all(fd, text) && ::fsync(fd) == 0;
  // Saved now because close may overwrite errno.
  const int write_error = errno;
  // close comes first in the condition so that it runs after a failed write too and the descriptor
  // is not leaked.
  if (::close(fd) != 0 || !written) {
    log_format(log_, "settings: cannot write %s: %s; values kept in memory", tmp.c_str(),
               std::strerror(written ? errno : write_error));
    ::unlink(tmp.c_str());
    return false;
  }

  // The current file becomes the backup. A hard link keeps FILE in place the whole time;
  // where links are refused (some Android storage), rename it, which opens a short window
  // with no FILE, covered by the backup fallback on open.
  const std::string bak = backup_path();
  // link refuses an existing name, so the link is made under a spare name and then renamed over
  // the old backup. A leftover spare from an interrupted flush has to go first.
  const std::string bak_new = bak + ".new";
  ::unlink(bak_new.c_str());
  // ENOENT from link means there is no current file, so nothing needs backing up and an older
  // backup stays.
  if (::link(path_.c_str(), bak_new.c_str()) == 0) {
    if (::rename(bak_new.c_str(), bak.c_str()) != 0) {
      log_format(log_, "settings: cannot keep the backup %s: %s", bak.c_str(), std::strerror(errno));
      ::unlink(bak_new.c_str());
    }
  } else if (errno != ENOENT) {
    if (::rename(path_.c_str(), bak.c_str()) != 0 && errno != ENOENT)
      log_format(log_, "settings: cannot keep the backup %s: %s", bak.c_str(), std::strerror(errno));
  }

  // rename swaps the new file in as one step. If it fails after the fallback rename above, path_
  // is absent and the next load takes the backup.
  if (::rename(tmp.c_str(), path_.c_str()) != 0) {
    log_format(log_, "settings: cannot replace %s: %s; values kept in memory", path_.c_str(), std::strerror(errno));
    ::unlink(tmp.c_str());
    return false;
  }
  // Without this the rename itself may be lost on power failure; the data is already there.
  if (!fsync_folder(folder_))
    log_format(log_, "settings: cannot sync the folder %s: %s", folder_.c_str(), std::strerror(errno));
  // A failed backup or folder sync is only logged; true means the new file stands under path_.
  return true;
}

}  // namespace dusk
