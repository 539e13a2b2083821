#pragma once

#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "engine/ports/folder_lock.h"
#include "engine/ports/log.h"
#include "engine/ports/settings_store.h"

namespace dusk {

// The settings store kept in a file, for the desktop and Android hosts.
//
// Values live in memory (a read is a hash look-up). A flush writes only what this store
// changed, merged into what the file holds at that moment, so another writer's keys are never
// erased; and it writes so that a crash at any moment leaves either the old file or the new one:
//   1. write FILE.tmp.PID.N in the same folder (a name of this writer's own, created fresh
//      with O_EXCL, never through a link) and fsync it;
//   2. keep the current FILE as FILE.bak (hard link, or rename where links are refused);
//   3. rename the temporary file over FILE and fsync the folder.
// Reading what the file holds, merging and renaming run under the folder's lock (FolderLock):
// the one the process holds for its whole run when it was given one, else one taken for the
// flush alone. Under it no other writer is between its steps, so temporary files found then
// are leftovers of a writer that died, and are removed.
// The file is text: a format tag line, one "key value" line per key (sorted), and a closing
// "checksum" line over everything before it, so a truncated or damaged file is recognised.
// Opening falls back to FILE.bak when FILE is bad, and to an empty store when both are. A
// damaged file is renamed to NAME.corrupt (NAME.corrupt.1, ... when that is taken) so it is
// neither read again nor lost. A file that exists but cannot be read (no permission, an I/O
// error) is not damaged: it stays where it is and this store never writes, so the progress
// in it survives until the file can be read again.
class FileSettingsStore final : public SettingsStore {
 public:
  static constexpr std::string_view kDefaultFileName = "settings.dat";

  // Reads folder/file_name (or its backup). The folder need not exist yet: the first flush
  // creates it (one level).
  FileSettingsStore(std::string folder, Log& log, std::string file_name = std::string(kDefaultFileName));

  int get_int(std::string_view key, int fallback = 0) const override {
    auto it = values_.find(key);
    return it == values_.end() ? fallback : it->second;
  }
  // An empty key is refused; a key with blanks or control characters is kept and written
  // escaped, with a log line, so it can never break the file's line structure.
  void set_int(std::string_view key, int value) override;
  // False (with a log line) when the folder cannot be written; the values stay in memory
  // and the next flush writes all of them. With nothing set since the last flush it writes
  // nothing.
  bool flush() override;
  std::unordered_map<std::string, int> snapshot() const override { return {values_.begin(), values_.end()}; }

  // The lock this process holds on the folder for its whole run (it must outlive the store).
  // Flushes then save only while it still guards the folder, taking it again first when the
  // folder was deleted and made anew.
  void use_folder_lock(FolderLock* lock) { folder_lock_ = lock; }

  // Keys set since the last good flush, sorted: what a flush has not saved yet.
  std::vector<std::string> unsaved_keys() const;
  // Why the last flush failed (its log line); empty after a good one.
  const std::string& last_error() const { return last_error_; }

  // A folder deleted when the run ends (a headless replay's temporary one) needs the same
  // files but none of the waiting for the disk: without durability a flush writes, keeps the
  // backup and renames exactly as before and never calls fsync.
  void set_durable(bool durable) { durable_ = durable; }
  bool durable() const { return durable_; }
  // fsync calls made so far (file and folder), for checking the setting above.
  int syncs() const { return syncs_; }

  const std::string& path() const { return path_; }
  // False when a saved file could not be read at start: flushes then refuse to write.
  bool can_save() const { return !read_only_; }
  std::string backup_path() const { return path_ + ".bak"; }

  // The file's text for a set of values, and its reverse (false: not a valid store file).
  // Public for the tests that build damaged files by hand.
  static std::string encode(const IntMap& values);
  static bool decode(std::string_view text, IntMap& out);
  // Appends the checksum line to a header and body.
  static std::string seal(std::string text);

 private:
  enum class Saved { kRead, kUnreadable };
  // What the folder holds now: the file, else its backup, else nothing. Damaged files are
  // set aside on the way; kUnreadable when a file is there but cannot be read.
  Saved read_saved(IntMap& out, bool at_start);
  void set_aside(const std::string& path);
  bool make_temp(std::string& tmp, int& fd);
  void remove_leftovers();
  bool write_all(int fd, std::string_view data);
  // Logs `line` and keeps it as the reason the flush failed.
  bool fail(std::string line);

  std::string folder_;
  std::string path_;
  Log& log_;
  IntMap values_;
  // Keys set since the last good flush: the only ones a flush may change in the file.
  std::unordered_set<std::string, StringHash, std::equal_to<>> changed_;
  bool read_only_ = false;
  bool told_read_only_ = false;
  FolderLock* folder_lock_ = nullptr;
  std::string last_error_;
  unsigned temp_count_ = 0;
  bool durable_ = true;
  int syncs_ = 0;
};

}  // namespace dusk
