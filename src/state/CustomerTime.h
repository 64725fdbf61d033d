#pragma once
// The time a customer gives for a level, by the bill stored for it: the
// dearer the customer, the less time. Any other bill leaves the level its
// own limit. Before the player's timer option, which stretches or stops it.

#include <cstdint>
#include <optional>

inline std::optional<float> timeLimitForBill(std::int32_t bill) {
    switch (bill) {
        case 500:
            return 300.0f;
        case 750:
            return 200.0f;
        case 1000:
            return 170.0f;
        default:
            return std::nullopt;
    }
}
