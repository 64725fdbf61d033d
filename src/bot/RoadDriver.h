#pragma once
// A driver who keeps to the yard's road: aims a few metres ahead along the
// centre line (and into the parking bay at its end), steering with the
// arrow keys and holding a moderate speed with Up and Down.

#include "art/YardArt.h"

#include <cstddef>

namespace ww {
class Transform;
}

namespace bot {

class RoadDriver {
public:
    explicit RoadDriver(art::YardLayout yard) : yard_(std::move(yard)) {}

    struct Keys {
        bool up = false, down = false, left = false, right = false;
    };
    Keys step(const ww::Transform& car, float speedKmh);

private:
    static constexpr std::size_t kLookAhead = 3;
    static constexpr float kCruiseKmh = 22.0f;

    art::YardLayout yard_;
    std::size_t progress_ = 0;
};

}  // namespace bot
