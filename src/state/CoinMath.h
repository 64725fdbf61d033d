#pragma once
// Coin arithmetic for balances stored as 32-bit preferences: a sum past the
// limits stops at them instead of wrapping, so a rich player paid once more
// keeps the largest balance rather than falling to a debt.

#include <algorithm>
#include <cstdint>
#include <limits>

// `balance` + `change`, held within the 32-bit range.
inline std::int32_t addCoins(std::int32_t balance, std::int64_t change) {
    constexpr std::int64_t lo = std::numeric_limits<std::int32_t>::min();
    constexpr std::int64_t hi = std::numeric_limits<std::int32_t>::max();
    // |change| is clamped first so the 64-bit sum itself cannot overflow.
    const std::int64_t sum = std::int64_t{balance} + std::clamp(change, 2 * lo, 2 * hi);
    return static_cast<std::int32_t>(std::clamp(sum, lo, hi));
}
