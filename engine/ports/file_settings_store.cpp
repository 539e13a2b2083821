#include "engine/ports/file_settings_store.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <optional>
#include <vector>

namespace dusk {

namespace {

constexpr std::string_view kHeader = "dusk-settings 1\n";
constexpr std::string_view kChecksumTag = "checksum ";
constexpr std::size_t kChecksumDigits = 16;
// A flush waits this long for another writer's flush to end; a copy that holds the folder
// for its whole run does not let go by then.
constexpr int kFlushLockPatienceMs = 2000;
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

// read_file's error for something that is neither a file nor a folder (a pipe, a device).
constexpr int kNotRegular = -1;

const char* describe_error(int error) { return error == kNotRegular ? "not a regular file" : std::strerror(error); }

enum class ReadResult {
  kOk,
  kMissing,
  kTooBig,      // not ours: counts as damaged
  kUnreadable,  // there, but the system would not give us its bytes (EACCES, EIO, EISDIR...)
};

// The whole file, or why not.
ReadResult read_file(const std::string& path, std::string& out, int& error) {
  out.clear();
  error = 0;
  // O_NONBLOCK: a pipe planted at the name would otherwise hold the game at start for good.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    error = errno;
    // ENOTDIR: a part of the folder path is a file, so there is no saved file either.
    return errno == ENOENT || errno == ENOTDIR ? ReadResult::kMissing : ReadResult::kUnreadable;
  }
  struct stat st;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    error = S_ISDIR(st.st_mode) ? EISDIR : kNotRegular;
    ::close(fd);
    return ReadResult::kUnreadable;
  }
  char buf[4096];
  ReadResult result = ReadResult::kOk;
  for (;;) {
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0) {
      if (errno == EINTR) continue;
      error = errno;
      result = ReadResult::kUnreadable;
      break;
    }
    if (n == 0) break;
    out.append(buf, static_cast<std::size_t>(n));
    if (out.size() > kMaxFileBytes) {
      result = ReadResult::kTooBig;
      break;
    }
  }
  ::close(fd);
  return result;
}

bool exists_at(const std::string& path) {
  struct stat st;
  return ::lstat(path.c_str(), &st) == 0 || errno != ENOENT;
}

// NAME.SUFFIX, then NAME.SUFFIX.1, NAME.SUFFIX.2, ...: the first that is free; empty when
// none of the first thousand is (or the folder cannot be looked into).
std::string free_name(const std::string& path, const char* suffix) {
  const std::string base = path + suffix;
  if (!exists_at(base)) return base;
  for (int n = 1; n < 1000; ++n) {
    std::string name = base + "." + std::to_string(n);
    if (!exists_at(name)) return name;
  }
  return {};
}

bool fsync_folder(const std::string& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool ok = ::fsync(fd) == 0;
  ::close(fd);
  return ok;
}

}  // namespace

FileSettingsStore::FileSettingsStore(std::string folder, Log& log, std::string file_name)
    : folder_(folder.empty() ? std::string(".") : std::move(folder)), path_(folder_ + "/" + file_name), log_(log) {
  read_only_ = read_saved(values_, true) == Saved::kUnreadable;
}

std::string FileSettingsStore::encode(const IntMap& values) {
  std::vector<std::pair<std::string, int>> sorted;
  sorted.reserve(values.size());
  for (const auto& [k, v] : values) sorted.emplace_back(escape_key(k), v);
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
  if (text.size() < kHeader.size() + checksum_line_len) return false;
  const std::string_view body = text.substr(0, text.size() - checksum_line_len);
  const std::string_view tail = text.substr(body.size());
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
    if (!out.emplace(key, value).second) return false;  // we never write a key twice
  }
  return true;
}

FileSettingsStore::Saved FileSettingsStore::read_saved(IntMap& out, bool at_start) {
  const std::string bak = backup_path();
  std::string text;
  int error = 0;
  const ReadResult main = read_file(path_, text, error);
  if (main == ReadResult::kOk && decode(text, out)) return Saved::kRead;
  const bool main_unreadable = main == ReadResult::kUnreadable;
  const bool main_damaged = main == ReadResult::kOk || main == ReadResult::kTooBig;
  if (main_unreadable)
    log_format(log_, "settings: cannot read %s: %s; it is left as it is and nothing is saved over it", path_.c_str(),
               describe_error(error));
  // A damaged file is put aside, never overwritten: the flush must not turn it into the
  // backup, and someone may want to look at it.
  if (main_damaged) set_aside(path_);

  const ReadResult backup = read_file(bak, text, error);
  const bool backup_good = backup == ReadResult::kOk && decode(text, out);
  const bool backup_unreadable = backup == ReadResult::kUnreadable;
  if (!backup_good) out.clear();
  if (backup_unreadable)
    log_format(log_, "settings: cannot read %s: %s; it is left as it is and nothing is saved over it", bak.c_str(),
               describe_error(error));
  if (backup == ReadResult::kOk && !backup_good) set_aside(bak);
  if (backup == ReadResult::kTooBig) set_aside(bak);

  if (backup_good) {
    if (main_damaged)
      log_format(log_, "settings: %s is damaged (truncated or corrupt); using the backup %s", path_.c_str(),
                 bak.c_str());
    else if (main_unreadable)
      log_format(log_, "settings: using the backup %s", bak.c_str());
    else if (at_start)
      log_format(log_, "settings: %s is missing; using the backup %s", path_.c_str(), bak.c_str());
  } else if (main != ReadResult::kMissing || backup != ReadResult::kMissing) {
    log_format(log_, "settings: %s and its backup are damaged or missing; starting with no saved values",
               path_.c_str());
  }
  return main_unreadable || backup_unreadable ? Saved::kUnreadable : Saved::kRead;
}

void FileSettingsStore::set_aside(const std::string& path) {
  // A hard link to a free name cannot replace an earlier copy, even against a racing writer;
  // a plain rename is the fallback where links are refused.
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::string aside = free_name(path, ".corrupt");
    if (aside.empty()) break;
    if (::link(path.c_str(), aside.c_str()) == 0) {
      ::unlink(path.c_str());
    } else if (errno == EEXIST) {
      continue;
    } else if (::rename(path.c_str(), aside.c_str()) != 0) {
      log_format(log_, "settings: cannot move %s aside: %s", path.c_str(), std::strerror(errno));
      return;
    }
    log_format(log_, "settings: kept the damaged file as %s", aside.c_str());
    return;
  }
  log_format(log_, "settings: cannot move %s aside: no free name", path.c_str());
}

void FileSettingsStore::set_int(std::string_view key, int value) {
  if (key.empty()) {
    log_format(log_, "settings: refused a value under an empty key");
    return;
  }
  if (std::any_of(key.begin(), key.end(),
                  [](char c) { return c != '%' && needs_escape(static_cast<unsigned char>(c)); })) {
    const std::string shown = escape_key(key);
    log_format(log_, "settings: key \"%s\" has blanks or control characters; it is stored escaped", shown.c_str());
  }
  values_.insert_or_assign(std::string(key), value);
  changed_.emplace(key);
}

bool FileSettingsStore::write_all(int fd, std::string_view data) {
  while (!data.empty()) {
    const ssize_t n = ::write(fd, data.data(), data.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

bool FileSettingsStore::fail(std::string line) {
  log_.write(line);
  last_error_ = std::move(line);
  return false;
}

std::vector<std::string> FileSettingsStore::unsaved_keys() const {
  std::vector<std::string> keys(changed_.begin(), changed_.end());
  std::sort(keys.begin(), keys.end());
  return keys;
}

// Called under the folder's lock only: then no live writer is between making its temporary
// file and renaming it, so any there is a leftover of one that died. A link is removed,
// never followed; a folder (nothing of ours) is moved aside.
void FileSettingsStore::remove_leftovers() {
  const std::string name = path_.substr(folder_.size() + 1);
  const std::string tmp_stem = name + ".tmp", bak_stem = name + ".bak.new";
  DIR* dir = ::opendir(folder_.c_str());
  if (!dir) return;
  std::vector<std::string> found;
  while (const dirent* e = ::readdir(dir)) {
    const std::string_view entry = e->d_name;
    for (const std::string& stem : {tmp_stem, bak_stem})
      if (entry.starts_with(stem) && (entry.size() == stem.size() || entry[stem.size()] == '.') &&
          entry.find(".stale") == std::string_view::npos)
        found.emplace_back(entry);
  }
  ::closedir(dir);
  for (const std::string& entry : found) {
    const std::string path = folder_ + "/" + entry;
    if (::unlink(path.c_str()) == 0 || errno == ENOENT) continue;
    struct stat st;
    if (::lstat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) continue;
    const std::string aside = free_name(path, ".stale");
    if (!aside.empty() && ::rename(path.c_str(), aside.c_str()) == 0)
      log_format(log_, "settings: a folder was in the way at %s; moved it to %s", path.c_str(), aside.c_str());
    else
      log_format(log_, "settings: a folder is in the way at %s and cannot be moved: %s", path.c_str(),
                 aside.empty() ? "no free name" : std::strerror(errno));
  }
}

bool FileSettingsStore::make_temp(std::string& tmp, int& fd) {
  // A name of this writer's own: another writer on the folder (a copy whose file system
  // ignores the lock) never writes, renames or removes the same file. Exclusive and no
  // links: whatever appears at the name meanwhile is never written through.
  for (int attempt = 0; attempt < 100; ++attempt) {
    tmp = path_ + ".tmp." + std::to_string(::getpid()) + "." + std::to_string(++temp_count_);
    fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd >= 0) return true;
    if (errno != EEXIST) break;
  }
  return fail("settings: cannot write " + tmp + ": " + std::strerror(errno) + "; values kept in memory");
}

bool FileSettingsStore::flush() {
  if (read_only_) {
    const std::string line =
        "settings: not saving, so the file that could not be read is not replaced; values kept in memory";
    if (!told_read_only_) log_.write(line);
    told_read_only_ = true;
    last_error_ = line;
    return false;
  }
  if (changed_.empty()) return true;
  if (::mkdir(folder_.c_str(), 0755) != 0 && errno != EEXIST)
    return fail("settings: cannot create " + folder_ + ": " + std::strerror(errno) + "; values kept in memory");

  // The lock first: another copy that gets the folder meanwhile must not have its saves
  // overwritten by ours, nor ours by its.
  std::optional<FolderLock> for_this_flush;
  bool locked = false;
  if (folder_lock_) {
    if (folder_lock_->renew() != FolderLock::State::kHeld)
      return fail("settings: the data folder " + folder_ +
                  " is not this copy's any more (it was made anew and its lock cannot be taken again); values "
                  "kept in memory");
    locked = true;
  } else {
    for_this_flush.emplace(folder_, kFlushLockPatienceMs);
    if (for_this_flush->state() == FolderLock::State::kTaken)
      return fail("settings: another copy of the game holds the data folder " + folder_ + "; values kept in memory");
    // A file system without locks: save anyway, as before there were locks; only the
    // leftovers stay, since a live writer's file cannot be told from a dead one's.
    locked = for_this_flush->held();
  }
  if (locked) remove_leftovers();

  // What the file holds now wins over what we read at start, except for the keys we set:
  // another copy of the game may have saved since. Keys we only read fill gaps, so a file
  // that lost them meanwhile gets them back.
  IntMap merged;
  if (read_saved(merged, false) == Saved::kUnreadable)
    return fail("settings: not saving over a file that cannot be read; values kept in memory");
  for (const auto& [k, v] : values_) {
    if (changed_.contains(k))
      merged.insert_or_assign(k, v);
    else
      merged.try_emplace(k, v);
  }

  std::string tmp;
  const std::string text = encode(merged);
  int fd = -1;
  if (!make_temp(tmp, fd)) return false;
  bool written = write_all(fd, text);
  if (written && durable_) {
    ++syncs_;
    written = ::fsync(fd) == 0;
  }
  const int write_error = errno;
  if (::close(fd) != 0 || !written) {
    const int error = written ? errno : write_error;
    ::unlink(tmp.c_str());
    return fail("settings: cannot write " + tmp + ": " + std::strerror(error) + "; values kept in memory");
  }

  // The current file becomes the backup. A hard link keeps FILE in place the whole time;
  // where links are refused (some Android storage), rename it, which opens a short window
  // with no FILE, covered by the backup fallback on open.
  const std::string bak = backup_path();
  const std::string bak_new = bak + ".new" + tmp.substr(path_.size() + 4);  // this writer's own too
  if (::link(path_.c_str(), bak_new.c_str()) == 0) {
    if (::rename(bak_new.c_str(), bak.c_str()) != 0) {
      log_format(log_, "settings: cannot keep the backup %s: %s", bak.c_str(), std::strerror(errno));
      ::unlink(bak_new.c_str());
    }
  } else if (errno != ENOENT) {
    if (::rename(path_.c_str(), bak.c_str()) != 0 && errno != ENOENT)
      log_format(log_, "settings: cannot keep the backup %s: %s", bak.c_str(), std::strerror(errno));
  }

  if (::rename(tmp.c_str(), path_.c_str()) != 0) {
    const int error = errno;
    ::unlink(tmp.c_str());
    return fail("settings: cannot replace " + path_ + ": " + std::strerror(error) + "; values kept in memory");
  }
  // Without this the rename itself may be lost on power failure; the data is already there.
  if (durable_) {
    ++syncs_;
    if (!fsync_folder(folder_))
      log_format(log_, "settings: cannot sync the folder %s: %s", folder_.c_str(), std::strerror(errno));
  }
  values_ = std::move(merged);
  changed_.clear();
  last_error_.clear();
  return true;
}

}  // namespace dusk
