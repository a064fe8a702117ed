#pragma once
// Counters that stop at their type's limits instead of wrapping (saved gold,
// run and purchase counts): a long-kept profile never turns negative.

#include <cstdint>
#include <limits>
#include <type_traits>

namespace engine {

template <class T>
constexpr T SaturatingAdd(T value, std::common_type_t<int64_t, T> add) {
  static_assert(std::is_integral_v<T> && sizeof(T) <= 4, "counters of up to 32 bits");
  const int64_t sum = static_cast<int64_t>(value) + static_cast<int64_t>(add);
  if (sum > static_cast<int64_t>(std::numeric_limits<T>::max())) return std::numeric_limits<T>::max();
  if (sum < static_cast<int64_t>(std::numeric_limits<T>::min())) return std::numeric_limits<T>::min();
  return static_cast<T>(sum);
}

// A whole number from a float product (gold times a multiplier): truncated,
// held to the type's range, 0 for a value that is not a number.
template <class T>
constexpr T SaturatingCast(double value) {
  static_assert(std::is_integral_v<T> && sizeof(T) <= 4, "counters of up to 32 bits");
  if (!(value == value)) return 0;
  if (value >= static_cast<double>(std::numeric_limits<T>::max())) return std::numeric_limits<T>::max();
  if (value <= static_cast<double>(std::numeric_limits<T>::min())) return std::numeric_limits<T>::min();
  return static_cast<T>(value);
}

}  // namespace engine
