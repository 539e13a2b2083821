#pragma once

#include <array>
#include <cstddef>

namespace dusk::game {

// A fixed array indexed from 1, as the game numbers its objects, silhouettes and decoys
// (`objects[1]` ... `objects[10]`), so code and scene dumps read the same.
template <class T, std::size_t N>
class Numbered {
 public:
  static constexpr int kCount = static_cast<int>(N);

  constexpr Numbered() = default;
  constexpr explicit Numbered(const std::array<T, N>& items) : items_(items) {}

  constexpr T& operator[](int k) { return items_[static_cast<std::size_t>(k - 1)]; }
  constexpr const T& operator[](int k) const { return items_[static_cast<std::size_t>(k - 1)]; }
  static constexpr bool valid(int k) { return k >= 1 && k <= kCount; }

  constexpr auto begin() { return items_.begin(); }
  constexpr auto end() { return items_.end(); }
  constexpr auto begin() const { return items_.begin(); }
  constexpr auto end() const { return items_.end(); }

 private:
  std::array<T, N> items_{};
};

}  // namespace dusk::game
