#pragma once

#include <string>
#include <string_view>
#include <unordered_map>

namespace dusk {

// Persistent integers under string keys. Reads are made every frame by the selection
// screens, so implementations keep the values in memory and a read is a hash look-up.
class SettingsStore {
 public:
  virtual ~SettingsStore() = default;
  // A key never written reads as `fallback`.
  virtual int get_int(std::string_view key, int fallback = 0) const = 0;
  virtual void set_int(std::string_view key, int value) = 0;
  // Makes every value set so far durable. Returns false when that failed; the values stay
  // in memory and the next flush tries again.
  virtual bool flush() = 0;
  // Every key with its value, in no particular order (the `store` replay command sorts them).
  virtual std::unordered_map<std::string, int> snapshot() const = 0;
};

// Heterogeneous look-up so a read with a string_view or literal allocates nothing.
struct StringHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
};
using IntMap = std::unordered_map<std::string, int, StringHash, std::equal_to<>>;

// In-memory store; flush always succeeds and keeps nothing.
class MemorySettingsStore : public SettingsStore {
 public:
  int get_int(std::string_view key, int fallback = 0) const override {
    auto it = values_.find(key);
    return it == values_.end() ? fallback : it->second;
  }
  void set_int(std::string_view key, int value) override { values_.insert_or_assign(std::string(key), value); }
  bool flush() override { return true; }
  std::unordered_map<std::string, int> snapshot() const override { return {values_.begin(), values_.end()}; }

 protected:
  IntMap values_;
};

}  // namespace dusk
