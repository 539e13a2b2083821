#pragma once

#include <cstdint>
#include <optional>
#include <random>

namespace dusk {

// Source of uniformly distributed unsigned 32-bit integers.
class Random {
 public:
  virtual ~Random() = default;
  virtual std::uint32_t next_u32() = 0;
};

// mt19937, seeded from std::random_device unless a fixed seed is given (tests, replays).
class Mt19937Random final : public Random {
 public:
  explicit Mt19937Random(std::optional<std::uint32_t> seed = std::nullopt)
      : engine_(seed ? *seed : std::random_device{}()) {}
  std::uint32_t next_u32() override { return static_cast<std::uint32_t>(engine_()); }

 private:
  std::mt19937 engine_;
};

}  // namespace dusk
