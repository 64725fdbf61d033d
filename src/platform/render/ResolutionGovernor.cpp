#include "platform/render/ResolutionGovernor.h"

#include <algorithm>
#include <cstddef>
#include <numeric>

namespace ww {
namespace {

constexpr double kStall = 0.25;           // a frame this long is a stall, not drawing
constexpr double kDownAfter = 1.0 / 3.0;  // seconds of frames averaged before stepping down
constexpr double kDownOver = 1.1;         // ... over the budget by this much
constexpr double kUpAfter = 2.0;          // seconds of calm before stepping up
constexpr double kUpRoom = 0.85;  // the larger picture must be predicted under this share of the budget
constexpr double kLongestWait = 30.0;
constexpr std::size_t kKept = 240;  // frames remembered
constexpr double kSettle = 1.0;     // seconds left out after a scene starts

}  // namespace

ResolutionGovernor::ResolutionGovernor(std::vector<Step> steps, double budgetSeconds)
    : steps_(std::move(steps)), budget_(budgetSeconds), upWait_(kUpAfter) {
    if (steps_.empty()) steps_.push_back({100, 1.0});
}

double ResolutionGovernor::mean(std::size_t last) const {
    last = std::min(last, recent_.size());
    return last ? std::accumulate(recent_.end() - static_cast<long>(last), recent_.end(), 0.0) / double(last)
                : 0.0;
}

double ResolutionGovernor::high(std::size_t last) const {
    last = std::min(last, recent_.size());
    std::vector<double> sorted(recent_.end() - static_cast<long>(last), recent_.end());
    if (sorted.empty()) return 0.0;
    const auto at = sorted.begin() + static_cast<long>((sorted.size() * 9) / 10);
    std::nth_element(sorted.begin(), at, sorted.end());
    return *at;
}

void ResolutionGovernor::change(int by) {
    const bool up = by < 0;
    // Taken back soon after going up: that step does not fit, wait longer next time.
    if (!up && lastWasUp_ && sinceChange_ < 2.0 * kUpAfter) upWait_ = std::min(upWait_ * 2.0, kLongestWait);
    step_ = static_cast<std::size_t>(static_cast<std::ptrdiff_t>(step_) + by);
    lastWasUp_ = up;
    sinceChange_ = 0.0;
    recent_.clear();
}

void ResolutionGovernor::sceneChanged() {
    recent_.clear();
    settle_ = kSettle;
}

bool ResolutionGovernor::frame(double seconds) {
    if (!(seconds > 0.0) || seconds >= kStall) return false;
    if (settle_ > 0.0) {
        settle_ -= seconds;
        return false;
    }
    recent_.push_back(seconds);
    if (recent_.size() > kKept) recent_.erase(recent_.begin());
    sinceChange_ += seconds;
    // Frames over the averaging window, at the frame rate just seen.
    const auto framesIn = [&](double window) {
        return std::max<std::size_t>(1,
                                     static_cast<std::size_t>(window / std::max(mean(recent_.size()), 1e-4)));
    };
    if (sinceChange_ >= kDownAfter && step_ + 1 < steps_.size()) {
        const double m = mean(framesIn(kDownAfter));
        if (m > budget_ * kDownOver) {
            reason_ = m;
            change(+1);
            return true;
        }
    }
    if (sinceChange_ >= upWait_ && step_ > 0) {
        const double predicted = high(framesIn(kUpAfter)) * steps_[step_ - 1].cost / steps_[step_].cost;
        if (predicted < budget_ * kUpRoom) {
            reason_ = mean(framesIn(kUpAfter));
            change(-1);
            return true;
        }
    }
    return false;
}

}  // namespace ww
