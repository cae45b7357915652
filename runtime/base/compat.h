// Two standard-library pieces that not every build's library has yet (the browser build's lacks
// both), written once for all builds.
#pragma once

#include <cstddef>
#include <memory>
#include <type_traits>

namespace rt {

// The bits of `from` seen as a `To` of the same size, as std::bit_cast.
template <class To, class From>
requires(sizeof(To) == sizeof(From) && std::is_trivially_copyable_v<To> &&
         std::is_trivially_copyable_v<From>) constexpr To bit_cast(const From& from) noexcept {
    return __builtin_bit_cast(To, from);
}

// An array of `n` default-initialised items (left unwritten when trivial), as
// std::make_unique_for_overwrite<T[]>.
template <class T>
requires std::is_unbounded_array_v<T> std::unique_ptr<T> make_unique_for_overwrite(std::size_t n) {
    return std::unique_ptr<T>(new std::remove_extent_t<T>[n]);
}

} // namespace rt
